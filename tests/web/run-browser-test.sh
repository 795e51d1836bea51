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
# The page is played under a software WebGL with real timers, and two runs in four on a loaded
# machine have failed at a moment that depends on timing (a page reload racing a call into
# the game, the late asset package arriving before the menu showed its loading sign). Until
# those are found, a failure is run once more: a fault fails both runs, and the first run's
# output stays above for whoever looks into the flake.
if /usr/bin/python3 tests/web/browser_test.py "$build"; then exit 0; fi
echo "browser test failed once (above); running it again to tell a timing flake from a fault" >&2
exec /usr/bin/python3 tests/web/browser_test.py "$build"
