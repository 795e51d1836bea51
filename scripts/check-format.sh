#!/usr/bin/env bash
# Fails, naming the files, when C++ sources stray from the committed .clang-format.
# Usage: scripts/check-format.sh [CLANG_FORMAT]   (scripts/check-format.sh --fix reformats)
set -euo pipefail
cd "$(dirname "$0")/.."
tool="clang-format"
fix=0
for arg in "$@"; do
  if [ "$arg" = "--fix" ]; then fix=1; else tool="$arg"; fi
done
if git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'tools/*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h')
fi
if [ "$fix" -eq 1 ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (run scripts/check-format.sh --fix):\n'
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "all ${#files[@]} files formatted"
