#!/usr/bin/env bash
# Fails, naming the files, when C++ sources stray from the committed .clang-format.
# The house style is pinned to clang-format 14: other versions lay out some constructs
# differently, so a file formatted by one would fail the check of another.
# Usage: scripts/check-format.sh [CLANG_FORMAT]   (scripts/check-format.sh --fix reformats)
# Exit status: 0 formatted, 1 files to fix, 77 no clang-format 14 (the test then reports a skip).
set -euo pipefail
cd "$(dirname "$0")/.."
tool="clang-format-14"
fix=0
for arg in "$@"; do
  if [ "$arg" = "--fix" ]; then fix=1; else tool="$arg"; fi
done
if ! version="$("$tool" --version 2>/dev/null)"; then
  echo "$tool not found: scripts/deps.sh installs clang-format-14" >&2
  exit 77
fi
case "$version" in
  *"version 14."*) ;;
  *) echo "$tool is not clang-format 14 ($version); the house style is pinned to 14" >&2; exit 77 ;;
esac
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'tools/*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h')
fi
if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$tool" -i
  exit 0
fi
# One clang-format a file, several at a time; each prints the names of the files it finds unformatted.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c 'for f; do "$0" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$tool" |
  sort)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (run scripts/check-format.sh --fix):\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "all ${#files[@]} files formatted"
