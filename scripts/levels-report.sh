#!/usr/bin/env bash
# Rewrites docs/levels.md: every shipped layout with its block count and its win rate over
# 1000 deals (DEALS=N to change), as quintaro-levels solves them. Builds the tool first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QUINTARO_BUILD_DIR:-build}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target quintaro-levels
"$build/tools/levels/quintaro-levels" report assets/Levels --deals "${DEALS:-1000}" --seed 1 --out docs/levels.md
