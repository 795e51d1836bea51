#!/usr/bin/env bash
# Makes the Debian package of this build, installs it into a scratch root (dpkg -x), plays
# a short headless script with the installed game from an unrelated folder, checks the
# dump, and removes it all again.
#   package-test.sh CPACK BUILD_DIR SOURCE_DIR SANITIZED(ON/OFF)
set -euo pipefail
cpack="$1"
build="$2"
source="$3"
sanitized="$4"

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is missing (scripts/deps.sh installs dpkg-dev), so no .deb can be made here"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, got: ${debs[*]}"; exit 1; }
deb="${debs[0]}"

# The control file: the game's name, section and architecture, and the runtime libraries.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quintaro ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
depends="$(field Depends)"
names="$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libgles2 libegl1 libstdc++6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends does not name $lib: $depends"
done

# Everything under /usr, nothing of the build tree.
dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
grep -v -e '^\./$' -e '^\./usr/' "$work/contents" && fail "files outside /usr"
for path in usr/bin/quintaro usr/bin/quintaro-levels usr/share/quintaro/Localization/English.xml \
  usr/share/applications/com.palvo.quintaro.desktop usr/share/metainfo/com.palvo.quintaro.metainfo.xml \
  usr/share/icons/hicolor/256x256/apps/com.palvo.quintaro.png usr/share/man/man6/quintaro.6 \
  usr/share/man/man1/quintaro-levels.1; do
  grep -qx "\./$path" "$work/contents" || fail "the package lacks /$path"
done

root="$work/root"
dpkg -x "$deb" "$root"

# The installed programs carry no folder of the machine that built them.
if [ "$sanitized" = ON ]; then
  echo "note: sanitizer builds name their sources in their reports; their paths are not checked"
else
  for program in "$root/usr/bin/quintaro" "$root/usr/bin/quintaro-levels"; do
    for dir in "$source" "$build"; do
      grep -q -a -F "$dir" "$program" && fail "$(basename "$program") contains the path $dir"
    done
  done
fi

# Play from a folder that has nothing to do with the game: menu, then the new-game screen.
mkdir -p "$work/elsewhere"
cat >"$work/script.txt" <<'SCRIPT'
scene mainmenu
dump -
tap-object mainmenu_playbutton2
wait 0.5
dump -
SCRIPT
if ! (cd "$work/elsewhere" && "$root/usr/bin/quintaro" --headless --seed 1 --data-dir "$work/data" \
  --script "$work/script.txt" >"$work/dump.json" 2>"$work/err.txt"); then
  cat "$work/err.txt"
  fail "the installed game did not run the script"
fi
grep -q '"scene": "mainmenu"' "$work/dump.json" || fail "no main menu in the dump"
grep -q '"text": "All pyramids"' "$work/dump.json" || fail "the main menu has no English texts: the assets were not read"
grep -q '"scene": "newGame"' "$work/dump.json" || fail "the new-game screen did not open"
grep -q -i 'missing\|cannot' "$work/dump.json" && fail "the run logged missing files: $(grep -i 'missing\|cannot' "$work/dump.json")"
[ -s "$work/err.txt" ] && fail "the run printed on standard error: $(cat "$work/err.txt")"

# The level checker passes the layouts that were installed with the game.
"$root/usr/bin/quintaro-levels" check "$root"/usr/share/quintaro/Levels/*.txt >"$work/check.txt" 2>&1 ||
  fail "quintaro-levels check refuses the installed layouts: $(cat "$work/check.txt")"

rm -rf "$root"
[ -e "$root" ] && fail "the scratch root is still there"
if [ "$failed" -ne 0 ]; then
  echo "dump:"
  head -c 4000 "$work/dump.json"
  exit 1
fi
echo "$(basename "$deb") installs into a scratch root and plays from there; Depends: $depends"
