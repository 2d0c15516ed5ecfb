#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark that compares Keyloft with a floor and prints one table of their cases:
# floor, Keyloft, the median ratio of the pairs, the goal and its verdict. Ends with status 1
# when a goal is missed. Each program's whole output stays in the log folder it names. Builds
# nothing; takes about 11 minutes with the default 11 pairs a case.
# Usage: bench/run-all.sh [release build dir, default build-release]
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-release}" && pwd) || exit 2
logs=$(mktemp -d "${TMPDIR:-/tmp}/keyloft-bench.XXXXXX")
programs=(bench_mapview bench_keys bench_typefind bench_instance bench_editor bench_preview
    bench_keyloftmap)
for program in "${programs[@]}"; do
    [[ -x $build/bench/$program ]] || { echo "missing $build/bench/$program: build it first" >&2; exit 2; }
done

failed=()
ran=()
run() {
    local name=$1
    shift
    ran+=("$logs/$name.log")
    echo "running $name ..." >&2
    local started=$SECONDS
    if ! "$@" >"$logs/$name.log" 2>&1; then
        failed+=("$name")
        echo "$name failed; the end of its output:" >&2
        tail -5 "$logs/$name.log" >&2
    fi
    echo "  $((SECONDS - started)) s" >&2
}
run startup bash "$here/startup.sh" "$build"
for program in "${programs[@]}"; do
    run "$program" "$build/bench/$program"
done

echo "| case | floor | Keyloft | ratio (quartiles, pairs) | goal | verdict |"
echo "|---|---|---|---|---|---|"
cat "${ran[@]}" | grep '^| '
echo "whole outputs in $logs"

misses=$(cat "${ran[@]}" | grep -c '^| .*| MISSES |$')
((misses == 0 && ${#failed[@]} == 0)) && exit 0
echo "$misses goals missed${failed[*]:+; failed: ${failed[*]}}" >&2
exit 1
