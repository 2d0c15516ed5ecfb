#!/usr/bin/env bash
# Start-up time and peak memory of keyloft opening a 200-shortcut start map, next to the floor
# program (a bare window of 200 plain tiles), with the service up, down (nothing listens) and
# stalled (it takes the request and never answers). Builds nothing.
# Usage: bench/startup.sh [release build dir, default build-release]   (RUNS=5 by default)
#
# keyloft has no hook to report its first paint, so it is watched from outside: the view is
# taken as shown when its settings file gains lastfile0, which the view build writes before it
# creates the tiles. Peak memory is read 300 ms later, once the view has painted.
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
runs=${RUNS:-5}
bin=$build/bin
floor=$build/bench/bench_floorstart
for program in "$bin/keyloft" "$bin/keyloft-service" "$bin/keyloft-map" "$floor"; do
    [[ -x $program ]] || { echo "missing $program: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
service_pid=
stalled_pid=
app_pid=
cleanup() {
    for pid in $app_pid $service_pid $stalled_pid; do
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
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_DATA_HOME/Keyloft" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME/Documents"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings=$XDG_DATA_HOME/Keyloft/Keyloft.ini
map=$HOME/Documents/bench200.keyloft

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
export KEYLOFT_SERVICE_URL=$up_url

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

python3 - <<'EOF' | "$bin/keyloft-map" write "$map"
import json
count = 200
data = {
    str(i): json.dumps({
        "id": str(i),
        "title": f"Shortcut number {i}",
        "details": "Opens the project folder and the wiki",
        "shortcut": f"CTRL-MAJ-F{i % 12}",
    })
    for i in range(count)
}
data["listcount"] = str(count)
print(json.dumps(data))
EOF

MAP=$map python3 - "$settings" <<'EOF'
import json, os, sys
with open(sys.argv[1], "w") as f:
    json.dump({"LanguageId": "english", "compliance": "-1", "bootoption": "2",
               "bootfullfilepath": os.environ["MAP"]}, f)
EOF

now_ms() { echo "${EPOCHREALTIME/./}" | awk '{ printf "%.1f", $1 / 1000 }'; }

# Runs keyloft until lastfile0 shows up; prints "ms kB".
run_keyloft() {
    local start end deadline hwm
    start=$(now_ms)
    "$bin/keyloft" >>"$work/keyloft.out" 2>&1 &
    app_pid=$!
    deadline=$((SECONDS + 30))
    until grep -q '"lastfile0"' "$settings" 2>/dev/null; do
        if ! kill -0 "$app_pid" 2>/dev/null || ((SECONDS > deadline)); then
            echo "keyloft did not show the map; see its output:" >&2
            cat "$work/keyloft.out" >&2
            exit 1
        fi
        sleep 0.005
    done
    end=$(now_ms)
    sleep 0.3
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    awk -v a="$start" -v b="$end" -v m="$hwm" 'BEGIN { printf "%.1f %d\n", b - a, m }'
}

# Runs the floor to its first paint; prints "ms kB self-ms".
run_floor() {
    local start end line
    start=$(now_ms)
    line=$("$floor" 2>/dev/null)
    end=$(now_ms)
    awk -v a="$start" -v b="$end" -v l="$line" 'BEGIN {
        split(l, f, " "); printf "%.1f %d %.1f\n", b - a, f[6], f[3] }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm-up: fetches the resource pack; later runs start from its settings without the
# recent-file list, so that each run writes lastfile0 anew.
run_keyloft >/dev/null
grep -q 'Update resources' "$XDG_DATA_HOME/Keyloft/Keyloft.log" \
    || echo "warning: the warm-up run did not fetch the resource pack" >&2
python3 - "$settings" <<'EOF'
import json, sys
with open(sys.argv[1], encoding="utf-8-sig") as f:
    data = json.load(f)
with open(sys.argv[1], "w") as f:
    json.dump({k: v for k, v in data.items() if not k.startswith("lastfile")}, f)
EOF
cp "$settings" "$work/settings.base"
run_floor >/dev/null

# Keyloft and the floor in alternation, with the service at $1; prints the medians and the
# verdict against the limit.
measure() {
    export KEYLOFT_SERVICE_URL=$1
    : >"$work/keyloft.txt"
    : >"$work/floor.txt"
    for _ in $(seq "$runs"); do
        cp "$work/settings.base" "$settings"
        run_keyloft >>"$work/keyloft.txt"
        run_floor >>"$work/floor.txt"
    done
    local k_ms k_kb f_ms f_kb
    k_ms=$(cut -d' ' -f1 "$work/keyloft.txt" | median)
    k_kb=$(cut -d' ' -f2 "$work/keyloft.txt" | median)
    f_ms=$(cut -d' ' -f1 "$work/floor.txt" | median)
    f_kb=$(cut -d' ' -f2 "$work/floor.txt" | median)
    echo "service $2: per run, keyloft (ms kB): $(paste -sd, "$work/keyloft.txt")"
    echo "service $2: per run, floor (ms kB own-ms): $(paste -sd, "$work/floor.txt")"
    awk -v s="$2" -v k="$k_ms" -v f="$f_ms" -v kk="$k_kb" -v fk="$f_kb" 'BEGIN {
        limit = 1.3 * f + 100
        printf "service %-8s keyloft %7.1f ms, floor %7.1f ms, limit %7.1f ms: %s; memory +%.1f MB (limit 15): %s\n",
            s, k, f, limit, k <= limit ? "met" : "NOT met", (kk - fk) / 1024,
            kk - fk <= 15 * 1024 ? "met" : "NOT met"
    }'
}

echo "runs: $runs per service state (medians)"
measure "$up_url" up
measure "$down_url" down
measure "$stalled_url" stalled
