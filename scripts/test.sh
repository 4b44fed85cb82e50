#!/usr/bin/env bash
# Builds everything in build/ and runs every test. Window and host tests get a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
xvfb-run -a ctest --test-dir build --output-on-failure -j "$(nproc)"
