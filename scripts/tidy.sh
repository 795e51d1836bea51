#!/usr/bin/env bash
# Runs clang-tidy-14 with the committed .clang-tidy over every C++ source of the project
# (src/, tools/, tests/), as many processes at a time as there are cores. Fails, printing
# the findings, when any file has one.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build-tidy)
# Any build's compile database that holds the tests will do (the test command's tidy step
# configures build-tidy for it, without building). In a unity build's each entry is a batch
# of sources, and tidy reads each batch once: the headers the batch shares are parsed and
# walked once instead of once a file, which makes the run several times cheaper; findings
# in the batch's sources are reported at their own lines.
# The asset generator is a project of its own: it is configured beside, in BUILD_DIR/assetgen.
# The browser backend's entry points build only with emscripten: they are read with the
# host's headers and emscripten's own, as the browser build's compiler sees them.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-tidy}"
tidy="clang-tidy-14"
command -v "$tidy" >/dev/null || { echo "$tidy not found: scripts/deps.sh installs it" >&2; exit 2; }
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "no $db: configure that build first (scripts/test.sh tidy does)" >&2; exit 2; }
cmake -S tools/assetgen -B "$build/assetgen" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
assetgen_db="$build/assetgen/compile_commands.json"
# emscripten's own headers, alone in a folder of their own: its C library would shadow the host's.
emscripten_headers=/usr/share/emscripten/cache/sysroot/include/emscripten
[ -d "$emscripten_headers" ] || {
  echo "no $emscripten_headers: the browser backend is read with emscripten's headers; scripts/web.sh --no-serve installs them" >&2
  exit 2
}

# First make sure a finding fails the run: a file with one planted must be rejected, or a
# broken configuration would let every file pass.
planted="$(mktemp -d)"
trap 'rm -rf "$planted"' EXIT
emscripten_only="$planted/include"
mkdir -p "$emscripten_only"
ln -s "$emscripten_headers" "$emscripten_only/emscripten"
printf 'int* planted() { return 0; }\n' >"$planted/planted.cpp"
if "$tidy" --quiet --config-file=.clang-tidy "$planted/planted.cpp" -- -std=c++20 >/dev/null 2>&1; then
  echo "clang-tidy passed a file with a finding: .clang-tidy must keep WarningsAsErrors" >&2
  exit 1
fi

# The browser's entry points: every file of the web backend that no native target builds.
mapfile -t web_only < <(cd src/engine/backend/web && for f in *.cpp; do
  grep -q "$f" CMakeLists.txt && ! grep -q "quintaro_web_common STATIC.*$f" CMakeLists.txt && echo "src/engine/backend/web/$f"
done)
declare -A web_file=()
for f in "${web_only[@]}"; do web_file[$f]=1; done
mapfile -t files < <( (git ls-files 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 2>/dev/null ||
  find src tools tests -name '*.cpp') | while read -r f; do [ -n "${web_file[$f]:-}" ] || echo "$f"; done)
declare -A wanted=() covered=()
for f in "${files[@]}"; do wanted[$f]=1; done

# The database's entries that hold our sources: a source itself, or a unity batch that
# includes some.
units=()
root="$PWD/"
while IFS= read -r entry; do
  case "$entry" in
    */Unity/unity_*)
      ours=0
      while IFS= read -r source; do
        source="${source#"$root"}"
        if [ -n "${wanted[$source]:-}" ]; then covered[$source]=1; ours=1; fi
      done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$entry")
      [ "$ours" = 0 ] || units+=("$entry")
      ;;
    *)
      source="${entry#"$root"}"
      if [ -n "${wanted[$source]:-}" ]; then covered[$source]=1; units+=("$entry"); fi
      ;;
  esac
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" "$assetgen_db")

missing=()
for f in "${files[@]}"; do [ -n "${covered[$f]:-}" ] || missing+=("$f"); done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'not in %s (built by no target?):\n' "$db" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

# The asset generator's entries come from its own database (its texture packer is built by
# the game's, so it is read with the game's).
declare -A in_assetgen=()
while IFS= read -r entry; do in_assetgen[$entry]=1; done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$assetgen_db")
for i in "${!units[@]}"; do
  [ -z "${in_assetgen[${units[$i]}]:-}" ] || units[$i]="assetgen:${units[$i]}"
done
for f in "${web_only[@]}"; do units+=("web:$root$f"); done

echo "clang-tidy: $((${#files[@]} + ${#web_only[@]})) files in ${#units[@]} units with $db and $assetgen_db"
# Each process prints its unit's output only when it fails, in one piece. A unity batch
# includes .cpp files by design, which the suspicious-include check would flag.
status=0
printf '%s\0' "${units[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '
    unit="$4" db="$1" extra="" tail=""
    case "$unit" in
      */Unity/unity_*) extra=--checks=-bugprone-suspicious-include ;;
      assetgen:*) unit="${unit#assetgen:}" db="$1/assetgen" ;;
      web:*) unit="${unit#web:}" db="" tail="-std=c++20 -D__EMSCRIPTEN__ -Isrc -isystem $3" ;;
    esac
    if [ -n "$db" ]; then
      out="$("$0" --quiet --config-file="$2" -p "$db" $extra "$unit" 2>&1)" || { printf "%s\n" "$out"; exit 1; }
    else
      out="$("$0" --quiet --config-file="$2" "$unit" -- $tail 2>&1)" || { printf "%s\n" "$out"; exit 1; }
    fi' \
    "$tidy" "$build" "$PWD/.clang-tidy" "$emscripten_only" || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang-tidy found problems (above); fix them or, for a check that does not fit, narrow .clang-tidy with a reason" >&2
  exit 1
fi
echo "clang-tidy: no findings"
