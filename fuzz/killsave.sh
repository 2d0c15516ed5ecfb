#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 5 MB map saved by keyloft-map write and killed (SIGKILL) at random moments: each time
# the file must be the old map byte for byte or the new one, loadable, and the next save
# must leave nothing beside it.
#
#   fuzz/killsave.sh KEYLOFT_MAP [ROUNDS]
set -euo pipefail

tool=$(realpath "$1")
rounds=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$work/maps"
map=$work/maps/big.keyloft

# About 4,400 records of 1.2 KB each; the new map differs in every title.
make_map() {
    local title=$1 filler
    filler=$(printf 'cd ~/projects/keyloft \\\\u00e9tape && make -j4 %.0s' {1..20})
    {
        printf '{"listcount":"4400"'
        for ((i = 0; i < 4400; i++)); do
            printf ',"%d":"{\\"id\\":\\"%d\\",\\"title\\":\\"%s %d\\",\\"localfilecontent\\":\\"%s\\"}"' \
                "$i" "$i" "$title" "$i" "$filler"
        done
        printf '}\n'
    }
}
make_map Old >"$work/old.json"
make_map New >"$work/new.json"

"$tool" write "$work/maps/scratch.keyloft" <"$work/new.json"
"$tool" show "$work/maps/scratch.keyloft" >"$work/new.shown"
rm "$work/maps/scratch.keyloft"
start=$(date +%s%N)
"$tool" write "$map" <"$work/old.json"
took_ms=$((($(date +%s%N) - start) / 1000000))
"$tool" show "$map" >"$work/old.shown"
cmp -s "$work/old.shown" "$work/new.shown" && { echo "killsave: the two maps read the same" >&2; exit 1; }
echo "killsave: $(stat -c %s "$map") bytes, a save takes ${took_ms} ms; $rounds rounds"

old=0 new=0 leftovers=0 failures=0
for ((round = 1; round <= rounds; round++)); do
    cp "$map" "$work/before"
    "$tool" write "$map" <"$work/new.json" &
    pid=$!
    # Anywhere from the start to a little after the save would have ended.
    delay_ms=$((RANDOM % (took_ms * 12 / 10 + 1)))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    if cmp -s "$map" "$work/before"; then
        old=$((old + 1))
    elif "$tool" show "$map" 2>/dev/null | cmp -s - "$work/new.shown"; then
        new=$((new + 1))
    else
        failures=$((failures + 1))
        echo "killsave: round $round after ${delay_ms} ms: the map is neither the old nor the new one" >&2
        cp "$map" "$work/before"
    fi
    if ! "$tool" show "$map" >/dev/null 2>&1; then
        failures=$((failures + 1))
        echo "killsave: round $round: the map does not load" >&2
    fi
    [[ $(ls -A "$work/maps") != big.keyloft ]] && leftovers=$((leftovers + 1))

    # The next save, whole; then nothing but the map may lie beside it. Its time sets the
    # range of the next kill, so that a busy machine still sees kills after the save.
    start=$(date +%s%N)
    "$tool" write "$map" <"$work/old.json"
    took_ms=$((($(date +%s%N) - start) / 1000000))
    if [[ $(ls -A "$work/maps") != big.keyloft ]]; then
        failures=$((failures + 1))
        echo "killsave: round $round: left beside the map: $(ls -A "$work/maps" | tr '\n' ' ')" >&2
        find "$work/maps" -mindepth 1 ! -name big.keyloft -delete
    fi
done
echo "killsave: $rounds kills: $old old, $new new, $failures failures;" \
    "$leftovers left a file beside the map until the next save"
((failures == 0))
