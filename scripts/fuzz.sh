#!/usr/bin/env bash
# Fuzzes every reader of bytes from outside (program and bank files, the settings file and the changes kept beside
# it, the clipboards text, the host's saved state) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Each target first replays the inputs that once broke it (fuzz/regressions/<kind>) and its valid seeds, then
# explores from those alone with a fixed random seed, so that two runs of the same sources try the same inputs. A
# crash, a sanitizer report or a broken property fails the run; the input that did it is kept in build-asan/crashes
# (add it to the regressions once mended). The targets are built in build-asan beside the unit tests that
# scripts/asan.sh runs there, and run side by side, one per processor.
#
# SORVANE_FUZZ_SECONDS sets the exploring time per target (60 by default; CI gives each 30). SORVANE_FUZZ_SEED sets
# the seed (1 by default); 0 draws a new one each run, as the work on a reader should before it is done.
# SORVANE_FUZZ_JOBS sets how many targets run at once (the number of processors by default).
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
         fuzz_kept_record:record:262144
         fuzz_clipboards_json:clipboards:65536
         fuzz_plugin_state:state:16384
         fuzz_state_reader:state:65536)

jobs="${SORVANE_FUZZ_JOBS:-$(nproc)}"
build=build-asan

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_FUZZ=ON
names=()
for entry in "${targets[@]}"; do
    names+=("${entry%%:*}")
done
cmake --build "$build" --target sorvane_fuzz_seeds "${names[@]}"

rm -rf "$build/seeds" "$build/fuzz-logs"
"$build/fuzz/sorvane_fuzz_seeds" "$build/seeds"
mkdir -p "$build/crashes" "$build/fuzz-logs"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

fuzz() {
    local target kind max_len
    IFS=: read -r target kind max_len <<< "$1"
    local fuzzer="$build/fuzz/$target"
    local regressions="fuzz/regressions/$kind"
    local options=(-max_len="$max_len")
    if [[ -f "fuzz/dictionaries/$kind.dict" ]]; then
        options+=(-dict="fuzz/dictionaries/$kind.dict")
    fi

    echo "== $target: replaying regressions and seeds"
    local inputs
    mapfile -t inputs < <(find "$regressions" "$build/seeds/$kind" -type f 2>/dev/null | sort)
    "$fuzzer" -timeout=10 -artifact_prefix="$build/crashes/$target-" "${inputs[@]}" || return 1

    # What an earlier run found stays out: the run starts from the committed inputs only, and new ones go to a
    # folder emptied first, one per target, as two targets read the same kind.
    local corpus="$build/corpus/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"

    local starts=("$build/seeds/$kind")
    if [[ -d "$regressions" ]]; then
        starts+=("$regressions")
    fi

    echo "== $target: ${seconds} s from seed $seed"
    "$fuzzer" -seed="$seed" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="$build/crashes/$target-" "$corpus" "${starts[@]}" || return 1
}

# Each target is one process on one processor: they run side by side, each writing to a log of its own, and the logs
# are shown whole, in the order above, once all have ended. A target that fails fails the run then.
running=0
for entry in "${targets[@]}"; do
    if (( running >= jobs )); then
        wait -n || true
        running=$((running - 1))
    fi

    target="${entry%%:*}"
    ( if fuzz "$entry"; then touch "$build/fuzz-logs/$target.passed"; fi ) > "$build/fuzz-logs/$target.log" 2>&1 &
    running=$((running + 1))
done
wait

failed=()
for entry in "${targets[@]}"; do
    target="${entry%%:*}"
    cat "$build/fuzz-logs/$target.log"
    if [[ ! -f "$build/fuzz-logs/$target.passed" ]]; then
        failed+=("$target")
    fi
done

if (( ${#failed[@]} > 0 )); then
    echo "Failed: ${failed[*]} (the inputs that did it are in $build/crashes)" >&2
    exit 1
fi
