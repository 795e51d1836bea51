#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DQUINTARO_WERROR=ON "$@"
# Render tests draw offscreen through Mesa; no display is needed.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
ctest --test-dir "${QUINTARO_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
