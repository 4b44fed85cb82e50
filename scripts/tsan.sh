#!/usr/bin/env bash
# The thread stress test under ThreadSanitizer: every thread of the processor at once for a while. Any race
# report fails the run. SORVANE_STRESS_SECONDS sets how long it runs (10 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_SANITIZE=thread
cmake --build build-tsan --target stress_tests

export SORVANE_STRESS_SECONDS="${SORVANE_STRESS_SECONDS:-10}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir build-tsan -L stress --output-on-failure
