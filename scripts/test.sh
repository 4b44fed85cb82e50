#!/usr/bin/env bash
# Builds everything in build/ and runs every test. Window and host tests get a virtual display, which must not
# reset when its last client leaves: test programs come and go side by side, and one connecting during a reset
# loses its connection.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j "$(nproc)"
