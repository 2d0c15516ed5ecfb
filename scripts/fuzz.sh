#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each with libFuzzer, at most three at
# once, and merges the inputs that reach new code into fuzz/corpus/<target>/. A crash is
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

# One target: fuzz into a working corpus seeded from the kept one, then merge what is new.
fuzz_one() {
    local target=$1 program=$build/fuzz/fuzz_$1
    local work=$runs/$target corpus=fuzz/corpus/$target
    rm -rf "$work"
    mkdir -p "$work/new" "$work/artifacts"
    local dict
    dict=$(dictionary "$target")
    local options=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096
        -print_final_stats=1 -artifact_prefix="$work/artifacts/")
    [[ -n $dict ]] && options+=(-dict="$dict")
    "$program" "${options[@]}" "$work/new" "$corpus" >"$work/log" 2>&1 || true
    "$program" -merge=1 -max_len=65536 "$corpus" "$work/new" >"$work/merge.log" 2>&1 || true
    local crash
    for crash in "$work"/artifacts/crash-*; do
        [[ -e $crash ]] && cp "$crash" "$corpus/regression-$(basename "$crash" | cut -c7-)"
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
printf '%-8s %12s %8s %8s %6s  %s\n' target executions cov ft added found
for target in "${targets[@]}"; do
    log=$runs/$target/log
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)
    ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)
    added=$(grep -o 'added [0-9]* new units' "$runs/$target/merge.log" | grep -o '[0-9]*' || echo 0)
    found=$(ls "$runs/$target/artifacts" 2>/dev/null | tr '\n' ' ')
    printf '%-8s %12s %8s %8s %6s  %s\n' "$target" "$execs" "$cov" "$ft" "$added" "${found:-nothing}"
    [[ -n $found ]] && status=1
done

if ((long)); then
    bash fuzz/killsave.sh "$build/bin/keyloft-map" || status=1
fi
exit $status
