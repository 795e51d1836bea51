#!/usr/bin/env bash
# The browser test as the test suite runs it: only where the web build exists (the folder
# QUINTARO_WEB_BUILD_DIR, default build-web/), which it brings up to date first.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${QUINTARO_WEB_BUILD_DIR:-build-web}"
if [ ! -f "$build/index.html" ]; then
  echo "browser test skipped: no web build in $build/ (scripts/web.sh --no-serve builds it)"
  exit 77
fi
QUINTARO_WEB_BUILD_DIR="$build" scripts/web.sh --no-serve >"$build/web-build.log" 2>&1 ||
  { tail -n 40 "$build/web-build.log"; exit 1; }
exec /usr/bin/python3 tests/web/browser_test.py "$build"
