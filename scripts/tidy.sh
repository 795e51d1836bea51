#!/usr/bin/env bash
# Runs clang-tidy-14 with the committed .clang-tidy over the game's sources (src/ and
# tools/levels/), as many processes at a time as there are cores. Fails, printing the
# findings, when any file has one.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build-clang)
# Any build's compile database will do. In a unity build's (build-clang, as the test command
# makes it) each entry is a batch of sources, and tidy reads each batch once: the headers
# the batch shares are parsed and walked once instead of once a file, which makes the run
# several times cheaper; findings in the batch's sources are reported at their own lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
tidy="clang-tidy-14"
command -v "$tidy" >/dev/null || { echo "$tidy not found: scripts/deps.sh installs it" >&2; exit 2; }
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "no $db: configure that build first (scripts/test.sh clang)" >&2; exit 2; }

# First make sure a finding fails the run: a file with one planted must be rejected, or a
# broken configuration would let every file pass.
planted="$(mktemp -d)"
trap 'rm -rf "$planted"' EXIT
printf 'int* planted() { return 0; }\n' >"$planted/planted.cpp"
if "$tidy" --quiet --config-file=.clang-tidy "$planted/planted.cpp" -- -std=c++20 >/dev/null 2>&1; then
  echo "clang-tidy passed a file with a finding: .clang-tidy must keep WarningsAsErrors" >&2
  exit 1
fi

# The browser backend builds only with emscripten, so no native compile database holds it.
mapfile -t files < <( (git ls-files 'src/*.cpp' 'tools/levels/*.cpp' 2>/dev/null ||
  find src tools/levels -name '*.cpp') | grep -v '^src/engine/backend/web/')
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
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db")

missing=()
for f in "${files[@]}"; do [ -n "${covered[$f]:-}" ] || missing+=("$f"); done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'not in %s (built by no target?):\n' "$db" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "clang-tidy: ${#files[@]} files in ${#units[@]} units with $db"
# Each process prints its unit's output only when it fails, in one piece. A unity batch
# includes .cpp files by design, which the suspicious-include check would flag.
status=0
printf '%s\0' "${units[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '
    extra=""
    case "$3" in */Unity/unity_*) extra=--checks=-bugprone-suspicious-include ;; esac
    out="$("$0" --quiet --config-file="$2" -p "$1" $extra "$3" 2>&1)" || { printf "%s\n" "$out"; exit 1; }' \
    "$tidy" "$build" "$PWD/.clang-tidy" || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang-tidy found problems (above); fix them or, for a check that does not fit, narrow .clang-tidy with a reason" >&2
  exit 1
fi
echo "clang-tidy: no findings"
