#!/usr/bin/env bash
# Cross-builds the 64-bit Windows module in build-win/ with Debian's MinGW-w64:
# build-win/plugin/Sorvane_artefacts/Release/VST3/Sorvane.vst3. scripts/windows-test.sh builds its tests too.
set -euo pipefail
cd "$(dirname "$0")/.."

deps=$(bash scripts/windows-deps.sh | tail -n 1)

cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake -DSORVANE_MINGW_DEPS="$deps"
cmake --build build-win --target Sorvane_VST3
