#!/usr/bin/env bash
# Builds the game and starts it in a window. Arguments go to the game (e.g. --lang Russian).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec "${QUINTARO_BUILD_DIR:-build}/src/app/quintaro" "$@"
