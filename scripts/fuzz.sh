#!/usr/bin/env bash
# Fuzzes every reader of bytes from outside (program and bank files, the settings file, the clipboards text, the
# host's saved state) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, each starting from valid
# seeds. A crash, a sanitizer report or a broken property fails the run; the input that did it is kept in
# build-fuzz/crashes. SORVANE_FUZZ_SECONDS sets the time per target (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${SORVANE_FUZZ_SECONDS:-60}"
targets=(fuzz_program_sysex:program fuzz_bank_file:bank fuzz_settings_file:settings
         fuzz_clipboards_json:clipboards fuzz_plugin_state:state)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_FUZZ=ON
cmake --build build-fuzz --target sorvane_fuzz_seeds "${targets[@]%%:*}"

rm -rf build-fuzz/seeds
build-fuzz/fuzz/sorvane_fuzz_seeds build-fuzz/seeds
mkdir -p build-fuzz/crashes

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for entry in "${targets[@]}"; do
    target="${entry%%:*}"
    kind="${entry##*:}"
    corpus="build-fuzz/corpus/$kind"
    mkdir -p "$corpus"

    echo "== $target: ${seconds} s"
    # New inputs go to the corpus folder, which later runs on this machine start from; the seeds stay as made.
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$target-" "$corpus" "build-fuzz/seeds/$kind"
done
