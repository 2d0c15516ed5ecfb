#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target (or those named) for SECONDS each with libFuzzer, at most three at
# once, and minimises fuzz/corpus/<target>/ with the inputs that reach new code. A crash is
# copied into the corpus as well, so that ./test.sh replays it until it is mended.
#
#   scripts/fuzz.sh [--long] SECONDS [TARGET...]
#
# --long also runs the kill test: a 5 MB map saved by keyloft-map and killed at random
# moments must always be the old or the new map.
set -euo pipefail
cd "$(dirname "$0")/.."

long=0
if [[ ${1:-} == --long ]]; then
    long=1
    shift
fi
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh [--long] SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(json map msgs answer zip keyname color url)
fi
parallel=${KEYLOFT_FUZZ_PARALLEL:-3}

./scripts/setup-deps.sh
# libFuzzer's engine ships with clang's runtime package.
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKEYLOFT_FUZZ=ON -DKEYLOFT_SANITIZE=ON -DKEYLOFT_BUILD_BENCH=OFF >/dev/null
build_targets=()
for target in "${targets[@]}"; do
    build_targets+=("fuzz_$target")
done
((long)) && build_targets+=(keyloft-map)
cmake --build "$build" -j "${KEYLOFT_FUZZ_JOBS:-4}" --target "${build_targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs=$build/runs
mkdir -p "$runs"

dictionary() {
    case $1 in
    json | answer) echo fuzz/json.dict ;;
    map) echo fuzz/scrambled.dict ;;
    esac
}

# One target: fuzz into a working folder, then minimise the kept corpus and the new finds
# to the inputs that reach each edge (hit counts aside, which would keep thousands). Named
# inputs (seeds, regressions) always stay; libFuzzer's hash-named ones only while they add.
fuzz_one() {
    local target=$1 program=$build/fuzz/fuzz_$1
    local work=$runs/$target corpus=fuzz/corpus/$target
    rm -rf "$work"
    mkdir -p "$work/new" "$work/artifacts" "$work/pool" "$work/corpus"
    local dict
    dict=$(dictionary "$target")
    local options=(-max_len=65536 -timeout=10 -rss_limit_mb=4096)
    [[ -n $dict ]] && options+=(-dict="$dict")
    "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/new" "$corpus" >"$work/log" 2>&1 || true

    local file
    for file in "$corpus"/*; do
        if [[ $(basename "$file") =~ ^[0-9a-f]{40}$ ]]; then
            cp "$file" "$work/pool/"
        else
            cp "$file" "$work/corpus/"
        fi
    done
    if "$program" -merge=1 -use_counters=0 "${options[@]}" "$work/corpus" "$work/pool" \
        "$work/new" >"$work/merge.log" 2>&1; then
        rm -rf "$corpus"
        cp -r "$work/corpus" "$corpus"
    fi
    for file in "$work"/artifacts/crash-*; do
        [[ -e $file ]] && cp "$file" "$corpus/regression-$(basename "$file" | cut -c7-)"
    done
}

running=0
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    running=$((running + 1))
    if ((running >= parallel)); then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

# What each run did: executions, coverage and features at the end, what it found.
status=0
printf '%-8s %12s %8s %8s %6s  %s\n' target executions cov ft corpus found
for target in "${targets[@]}"; do
    log=$runs/$target/log
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)
    ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)
    kept=$(find "fuzz/corpus/$target" -type f | wc -l)
    found=$(ls "$runs/$target/artifacts" 2>/dev/null | tr '\n' ' ')
    printf '%-8s %12s %8s %8s %6s  %s\n' "$target" "$execs" "$cov" "$ft" "$kept" "${found:-nothing}"
    [[ -n $found ]] && status=1
done

if ((long)); then
    bash fuzz/killsave.sh "$build/bin/keyloft-map" || status=1
fi
exit $status
