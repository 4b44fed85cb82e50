#!/usr/bin/env bash
# The unit tests with AddressSanitizer and UndefinedBehaviorSanitizer: any report fails the run. Built with clang in
# build-asan, the build scripts/fuzz.sh builds its fuzz targets in, so one compile of JUCE serves both.
set -euo pipefail
cd "$(dirname "$0")/.."

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_FUZZ=ON
cmake --build build-asan --target model_tests plugin_tests editor_tests store_tests store_worker

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build-asan -L unit --output-on-failure -j "$(nproc)"
