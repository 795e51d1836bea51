#!/usr/bin/env bash
# Rewrites docs/levels.md and its picture sheet docs/levels-sheet.png: every shipped layout
# with its block count, its win rate over 1000 deals (DEALS=N to change) and the random
# player's figure, as quintaro-levels solves them, and the game's difficulty table
# assets/Levels/difficulty.tsv from the same figures. Builds the tool first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QUINTARO_BUILD_DIR:-build}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target quintaro-levels
tool="$build/tools/levels/quintaro-levels"
"$tool" sheet assets/Levels --deals "${DEALS:-1000}" --seed 1 --out docs/levels-sheet.png
"$tool" report assets/Levels --deals "${DEALS:-1000}" --seed 1 --sheet levels-sheet.png --out docs/levels.md \
  --difficulty assets/Levels/difficulty.tsv
