#!/bin/sh
# Records what the game shows for a fixed set of scripted sessions, so a change that should
# keep behaviour can be checked byte for byte against a recording made before it:
#   scripts/behaviour-snapshot.sh build /tmp/before      # on the old tree
#   scripts/behaviour-snapshot.sh build /tmp/after       # on the new tree
#   diff -r /tmp/before /tmp/after
# Each script in scripts/snapshot/ (and the two example scripts) runs headless with a fixed
# seed on a fresh data folder and writes its dumps to NAME.dump; then it runs once more in an
# offscreen window and saves the last picture as NAME-phone.png (1080x2340) and
# NAME-landscape.png (2340x1080) where a window can be made.
set -eu
build=${1:?usage: behaviour-snapshot.sh BUILD_DIR OUT_DIR}
out=${2:?usage: behaviour-snapshot.sh BUILD_DIR OUT_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
game=$build/src/app/quintaro
[ -x "$game" ] || { echo "behaviour-snapshot: no game at $game" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for script in "$root"/scripts/snapshot/*.txt "$root/scripts/demo.txt" "$root/scripts/first-game.txt"; do
    name=$(basename "$script" .txt)
    data=$work/$name-data
    rm -rf "$data" && mkdir -p "$data"
    if ! QUINTARO_DATE=2027-01-05 timeout 120 "$game" --headless --seed 7 --data-dir "$data" \
            --script "$script" >"$out/$name.dump" 2>"$work/$name.err"; then
        echo "behaviour-snapshot: $name failed:" >&2
        cat "$work/$name.err" >&2
        failed=1
    fi
    for shape in phone:1080x2340 landscape:2340x1080; do
        rm -rf "$data" && mkdir -p "$data"
        QUINTARO_DATE=2027-01-05 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} timeout 120 "$game" \
            --seed 7 --size "${shape#*:}" --data-dir "$data" --script "$script" \
            --screenshot "$out/$name-${shape%%:*}.png" >/dev/null 2>"$work/$name.err" ||
            echo "behaviour-snapshot: no $name-${shape%%:*}.png: $(tail -n 1 "$work/$name.err")" >&2
    done
done
exit $failed
