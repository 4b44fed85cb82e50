#!/usr/bin/env bash
# Fuzzes every reader of bytes from outside (program and bank files, the settings file and the changes kept beside
# it, the clipboards text, the host's saved state) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Each target first replays the inputs that once broke it (fuzz/regressions/<kind>) and its valid seeds, then
# explores from those alone with a fixed random seed, so that two runs of the same sources try the same inputs. A
# crash, a sanitizer report or a broken property fails the run; the input that did it is kept in build-fuzz/crashes
# (add it to the regressions once mended).
#
# SORVANE_FUZZ_SECONDS sets the exploring time per target (60 by default). SORVANE_FUZZ_SEED sets the seed (1 by
# default); 0 draws a new one each run, as the work on a reader should before it is done.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${SORVANE_FUZZ_SECONDS:-60}"
seed="${SORVANE_FUZZ_SEED:-1}"
# Each target: its name, the kind of input it reads (the folder of its seeds and regressions, and of its dictionary,
# fuzz/dictionaries/<kind>.dict, when there is one) and the longest input it makes. The readers of nested text
# get room for inputs nested far deeper than they allow, which is where a reader that recurses fails.
targets=(fuzz_program_sysex:program:4096
         fuzz_bank_file:bank:4096
         fuzz_settings_file:settings:4096
         fuzz_settings_reader:settings-file:65536
         fuzz_kept_changes:kept:65536
         fuzz_clipboards_json:clipboards:65536
         fuzz_plugin_state:state:16384
         fuzz_state_reader:state:65536)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_FUZZ=ON
names=()
for entry in "${targets[@]}"; do
    names+=("${entry%%:*}")
done
cmake --build build-fuzz --target sorvane_fuzz_seeds "${names[@]}"

rm -rf build-fuzz/seeds
build-fuzz/fuzz/sorvane_fuzz_seeds build-fuzz/seeds
mkdir -p build-fuzz/crashes

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for entry in "${targets[@]}"; do
    IFS=: read -r target kind max_len <<< "$entry"
    fuzzer="build-fuzz/fuzz/$target"
    regressions="fuzz/regressions/$kind"
    options=(-max_len="$max_len")
    if [[ -f "fuzz/dictionaries/$kind.dict" ]]; then
        options+=(-dict="fuzz/dictionaries/$kind.dict")
    fi

    echo "== $target: replaying regressions and seeds"
    mapfile -t inputs < <(find "$regressions" "build-fuzz/seeds/$kind" -type f 2>/dev/null | sort)
    "$fuzzer" -timeout=10 -artifact_prefix="build-fuzz/crashes/$target-" "${inputs[@]}"

    # What an earlier run found stays out: the run starts from the committed inputs only, and new ones go to a
    # folder emptied first.
    corpus="build-fuzz/corpus/$kind"
    rm -rf "$corpus"
    mkdir -p "$corpus"

    starts=("build-fuzz/seeds/$kind")
    if [[ -d "$regressions" ]]; then
        starts+=("$regressions")
    fi

    echo "== $target: ${seconds} s from seed $seed"
    "$fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="build-fuzz/crashes/$target-" "$corpus" "${starts[@]}"
done
