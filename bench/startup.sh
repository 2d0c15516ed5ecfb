#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of keyloft opening its start map: from the process start to the first shortcut
# tile's title painted on the X server, and the peak memory then, next to the floor program (a
# bare window that reads the same shortcuts from a plain JSON file and builds all its plain
# tiles before it shows). 200 shortcuts with the service up, down (nothing listens) and stalled
# (it takes the request and never answers); 10,000 and 50,000 with the service up, and how
# much longer the start at 50,000 takes than at 10,000. Both run on an Xvfb of the script's
# own; bench_firstpaint starts each one and watches the screen until the first tile's title
# shows. Keyloft and the floor alternate, PAIRS pairs (default 11) per case. Prints each case's
# row of bench/run-all.sh's table with its verdict (bench_verdict). Builds nothing.
# Usage: bench/startup.sh [release build dir, default build-release]
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
pairs=${PAIRS:-11}
((pairs >= 11)) || pairs=11
bin=$build/bin
floor=$build/bench/bench_floorstart
firstpaint=$build/bench/bench_firstpaint
verdict=$build/bench/bench_verdict
for program in "$bin/keyloft" "$bin/keyloft-service" "$bin/keyloft-map" "$floor" "$firstpaint" \
    "$verdict"; do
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

# The same $1 shortcuts as a map and as the floor's plain file, and the settings keyloft starts
# with, which open that map in a window where the floor's goes; sets map and floor_file.
geometry=(100 100 860 790)
prepare() {
    map=$HOME/Documents/bench$1.keyloft
    floor_file=$HOME/Documents/bench$1.json
    COUNT=$1 FLOOR_FILE=$floor_file python3 - <<'EOF' | "$bin/keyloft-map" write "$map"
import json, os
count = int(os.environ["COUNT"])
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
    MAP=$map python3 - "$work/settings.base" "${geometry[@]}" <<'EOF'
import json, os, sys
left, top, width, height = sys.argv[2:6]
with open(sys.argv[1], "w") as f:
    json.dump({"LanguageId": "english", "compliance": "-1", "bootoption": "2",
               "bootfullfilepath": os.environ["MAP"], "left": left, "top": top,
               "width": width, "height": height}, f)
EOF
}
prepare 200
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

# Warm-up with the service up: fetches the resource pack, which later runs start with.
export KEYLOFT_SERVICE_URL=$up_url
run_keyloft >/dev/null
grep -q 'Update resources' "$XDG_DATA_HOME/Keyloft/Keyloft.log" \
    || echo "warning: the warm-up run did not fetch the resource pack" >&2
run_floor >/dev/null

# Keyloft and the floor in pairs, each going first every other time, with the service at $1;
# keeps "keyloft-ms keyloft-kB floor-ms floor-kB" a pair in $work/pairs.$2 and prints the
# time's verdict against the goal $3 (in bench_verdict's form).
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
    echo "$2, per pair (keyloft ms kB, floor ms kB): $(paste -sd, "$pairs_file")"
    awk '{ print $1, $3 }' "$pairs_file" | "$verdict" "start, $2" "$3" ms
}
# The peak memory of the pairs kept for $1, against the goal $2.
memory() {
    awk '{ print $2 / 1024, $4 / 1024 }' "$work/pairs.$1" \
        | "$verdict" "peak memory at start, $1" "$2" MB
}

echo "$pairs pairs a case on Xvfb $DISPLAY; first tile's title watched at ${title_area[*]}"
measure "$up_url" "200, service up" times:1.15
measure "$down_url" "200, service down" times:1.15
measure "$stalled_url" "200, service stalled" times:1.15
memory "200, service up" plus:15
prepare 10000
measure "$up_url" 10,000 times:1.2
prepare 50000
measure "$up_url" 50,000 within:2000
memory 50,000 times:1.5
# Five times the shortcuts may cost at most 5.5 times the time: Keyloft's pair i at 50,000
# against its pair i at 10,000.
paste -d' ' <(cut -d' ' -f1 "$work/pairs.50,000") <(cut -d' ' -f1 "$work/pairs.10,000") \
    | "$verdict" "start, 50,000 against 10,000 (floor: Keyloft at 10,000)" times:5.5 ms
