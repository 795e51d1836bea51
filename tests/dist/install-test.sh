#!/usr/bin/env bash
# Installs the build into a scratch prefix, as `cmake --install` does for a player, and
# checks what a desktop finds there: the programs, the assets, a desktop entry and AppStream
# metadata that their validators accept, the icon at every hicolor size, and manual pages
# that groff reads without a warning.
#   install-test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake="$1"
build="$2"
id=com.palvo.quintaro

for tool in desktop-file-validate appstreamcli groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/deps.sh installs it"
    exit 1
  fi
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
prefix="$root/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
need() { [ -e "$prefix/$1" ] || fail "not installed: $1"; }

need bin/quintaro
need bin/quintaro-levels
need share/quintaro/Localization/English.xml
need share/quintaro/Levels/d1.txt
need share/quintaro/fonts/LICENSE-DejaVu.txt
need share/quintaro/etc2/textures/faces/atlas.ktx
[ -e "$prefix/share/quintaro/README.md" ] && fail "the assets' README is for developers, not for the installed game"

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" >"$root/appstream.log" 2>&1 ||
  { cat "$root/appstream.log"; fail "appstreamcli refuses $metainfo"; }

# The entry starts a program that is installed and shows an icon that is.
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "Icon= is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launches another entry"
grep -q "<release version=\"$("$prefix/bin/quintaro" --version | cut -d' ' -f2)\"" "$metainfo" ||
  fail "metainfo's release is not the program's version"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 22 24 32 48 64 128 256 512; do
  icon="share/icons/hicolor/${size}x${size}/apps/$id.png"
  need "$icon"
  [ -e "$prefix/$icon" ] && [ "$(png_size "$prefix/$icon")" != "${size}x${size}" ] &&
    fail "$icon is $(png_size "$prefix/$icon")"
done

for page in man6/quintaro.6 man1/quintaro-levels.1; do
  need "share/man/$page"
  [ -e "$prefix/share/man/$page" ] || continue
  warnings="$(groff -man -ww -z "$prefix/share/man/$page" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
done
grep -q '^\\fB\\-\\-assets\\fR \\fIDIR\\fR$' "$prefix/share/man/man6/quintaro.6" 2>/dev/null ||
  fail "quintaro.6 does not list --assets DIR"
grep -q '^\.SH COMMANDS$' "$prefix/share/man/man1/quintaro-levels.1" 2>/dev/null ||
  fail "quintaro-levels.1 has no COMMANDS section"

if [ "$failed" -ne 0 ]; then
  echo "installed tree:"
  (cd "$prefix" && find . -type f | sort)
  exit 1
fi
echo "installed and valid: $(cd "$prefix" && find . -type f | wc -l) files"
