#!/usr/bin/env bash
# Runs clang-tidy-14 with the committed .clang-tidy over the game's sources (src/ and
# tools/levels/), one process a file, as many at a time as there are cores. Fails, printing
# the findings, when any file has one.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build-clang: its compile database is clang's own)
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
missing=()
for f in "${files[@]}"; do grep -qF "/$f\"" "$db" || missing+=("$f"); done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'not in %s (built by no target?):\n' "$db" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "clang-tidy: ${#files[@]} files with $db"
# Each process prints its file's output only when it fails, in one piece.
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c 'out="$("$0" --quiet -p "$1" "$2" 2>&1)" || { printf "%s\n" "$out"; exit 1; }' \
    "$tidy" "$build" || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang-tidy found problems (above); fix them or, for a check that does not fit, narrow .clang-tidy with a reason" >&2
  exit 1
fi
echo "clang-tidy: no findings"
