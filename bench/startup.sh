#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of keyloft opening a 200-shortcut start map: from the process start to the first
# painted view with its tiles, and the peak memory then, next to the floor program (a bare
# window showing the same 200 shortcuts, read from a plain JSON file, as plain tiles), with the
# service up, down (nothing listens) and stalled (it takes the request and never answers).
# Both run on an Xvfb of the script's own; bench_firstpaint starts each one and watches the
# screen until the first tile's title shows. Keyloft and the floor alternate, PAIRS pairs
# (default 11) per service state. Builds nothing.
# Usage: bench/startup.sh [release build dir, default build-release]
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
pairs=${PAIRS:-11}
((pairs >= 11)) || pairs=11
bin=$build/bin
floor=$build/bench/bench_floorstart
firstpaint=$build/bench/bench_firstpaint
for program in "$bin/keyloft" "$bin/keyloft-service" "$bin/keyloft-map" "$floor" "$firstpaint"; do
    [[ -x $program ]] || { echo "missing $program: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
service_pid=
stalled_pid=
cleanup() {
    for pid in $service_pid $stalled_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_DATA_HOME/Keyloft" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME/Documents"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_DATA_HOME/Keyloft/Keyloft.ini
map=$HOME/Documents/bench200.keyloft
floor_file=$HOME/Documents/bench200.json

# An X server of our own, black until a window paints, so that bright pixels are a window's.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 500); do
    [[ -s $work/display ]] && break
    sleep 0.01
done
[[ -s $work/display ]] || { echo "Xvfb did not start: run scripts/setup-deps.sh" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
export QT_QPA_PLATFORM=xcb
unset QT_IM_MODULE

# The service on a free port; its first line names the port.
"$bin/keyloft-service" --port 0 >"$work/service.out" 2>&1 &
service_pid=$!
for _ in $(seq 200); do
    grep -q '^listening on' "$work/service.out" && break
    sleep 0.01
done
port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/service.out")
[[ -n $port ]] || { echo "keyloft-service did not start" >&2; exit 1; }
up_url=http://127.0.0.1:$port/1x/

# A service that takes every request and never answers.
python3 -c '
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(64)
print(server.getsockname()[1], flush=True)
held = []
while True:
    held.append(server.accept())
' >"$work/stalled.out" &
stalled_pid=$!
for _ in $(seq 200); do
    [[ -s $work/stalled.out ]] && break
    sleep 0.01
done
stalled_url=http://127.0.0.1:$(head -1 "$work/stalled.out")/1x/
# Nothing listens on the discard port.
down_url=http://127.0.0.1:9/1x/

# The same 200 shortcuts as a map and as the floor's plain file.
FLOOR_FILE=$floor_file python3 - <<'EOF' | "$bin/keyloft-map" write "$map"
import json, os
count = 200
records = [{
    "id": str(i),
    "title": f"Shortcut number {i}",
    "details": "Opens the project folder and the wiki",
    "shortcut": f"CTRL-MAJ-F{i % 12}",
} for i in range(count)]
with open(os.environ["FLOOR_FILE"], "w") as f:
    json.dump([{k: r[k] for k in ("title", "details", "shortcut")} for r in records], f)
data = {str(i): json.dumps(r) for i, r in enumerate(records)}
data["listcount"] = str(count)
print(json.dumps(data))
EOF

# Both windows at the same place and size; keyloft takes its geometry from the settings.
geometry=(100 100 860 790)
MAP=$map python3 - "$settings" "${geometry[@]}" <<'EOF'
import json, os, sys
left, top, width, height = sys.argv[2:6]
with open(sys.argv[1], "w") as f:
    json.dump({"LanguageId": "english", "compliance": "-1", "bootoption": "2",
               "bootfullfilepath": os.environ["MAP"], "left": left, "top": top,
               "width": width, "height": height}, f)
EOF
read -r -a title_area < <("$floor" --title-area "$floor_file" "${geometry[@]}")

# One start of the program and its arguments, watched on the screen; prints "ms kB".
watched() {
    if ! "$firstpaint" "${title_area[@]}" "$@" 2>>"$work/programs.out"; then
        echo "no first paint of $1; its output:" >&2
        cat "$work/programs.out" >&2
        exit 1
    fi
}
run_keyloft() {
    cp "$work/settings.base" "$settings"
    watched "$bin/keyloft"
}
run_floor() { watched "$floor" "$floor_file" "${geometry[@]}"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm-up with the service up: fetches the resource pack, which later runs start with.
cp "$settings" "$work/settings.base"
export KEYLOFT_SERVICE_URL=$up_url
run_keyloft >/dev/null
grep -q 'Update resources' "$XDG_DATA_HOME/Keyloft/Keyloft.log" \
    || echo "warning: the warm-up run did not fetch the resource pack" >&2
run_floor >/dev/null

# Keyloft and the floor in pairs, each going first every other time, with the service at $1;
# prints the medians, the median of the pairs' ratios and the verdicts against the limits.
measure() {
    export KEYLOFT_SERVICE_URL=$1
    local pairs_file=$work/pairs.$2 keyloft_run floor_run
    : >"$pairs_file"
    for i in $(seq "$pairs"); do
        if ((i % 2)); then
            keyloft_run=$(run_keyloft)
            floor_run=$(run_floor)
        else
            floor_run=$(run_floor)
            keyloft_run=$(run_keyloft)
        fi
        echo "$keyloft_run $floor_run" >>"$pairs_file"
    done
    local k_ms k_kb f_ms f_kb ratio
    k_ms=$(cut -d' ' -f1 "$pairs_file" | median)
    k_kb=$(cut -d' ' -f2 "$pairs_file" | median)
    f_ms=$(cut -d' ' -f3 "$pairs_file" | median)
    f_kb=$(cut -d' ' -f4 "$pairs_file" | median)
    ratio=$(awk '{ print $1 / $3 }' "$pairs_file" | median)
    echo "service $2, per pair (keyloft ms kB, floor ms kB): $(paste -sd, "$pairs_file")"
    awk -v s="$2" -v k="$k_ms" -v f="$f_ms" -v r="$ratio" -v kk="$k_kb" -v fk="$f_kb" 'BEGIN {
        limit = 1.3 * f + 100
        printf "service %-8s floor %7.1f ms  keyloft %7.1f ms  ratio %5.2f  (limit %.1f ms: %s);",
            s, f, k, r, limit, k <= limit ? "met" : "NOT met"
        printf " memory floor %.1f MB, keyloft %.1f MB, +%.1f MB (limit 15): %s\n",
            fk / 1024, kk / 1024, (kk - fk) / 1024, kk - fk <= 15 * 1024 ? "met" : "NOT met"
    }'
}

echo "$pairs pairs per service state on Xvfb $DISPLAY; first tile's title watched at ${title_area[*]}"
measure "$up_url" up
measure "$down_url" down
measure "$stalled_url" stalled
