#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it on this machine:
#   scripts/web.sh              build, then serve http://localhost:8080/ until Ctrl-C
#   scripts/web.sh --no-serve   build only
# PORT=N chooses another port, HOST=ADDRESS another address to listen on (0.0.0.0: every
# network of this machine, for a phone nearby); QUINTARO_WEB_BUILD_DIR another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
for arg in "$@"; do
  case "$arg" in
    --no-serve) serve=0 ;;
    *) echo "usage: scripts/web.sh [--no-serve]" >&2; exit 2 ;;
  esac
done
build="${QUINTARO_WEB_BUILD_DIR:-build-web}"
port="${PORT:-8080}"
host="${HOST:-127.0.0.1}"

prefix=$(scripts/web-deps.sh | tail -n 1)
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# A unity build (sources compiled in batches of eight), as the test command's clang builds:
# em++ is slow a file, and the page is the same.
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTARO_WEB_DEPS="$prefix" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
cmake --build "$build" -j"$(nproc)"

# The server's MIME types: browsers compile WebAssembly while it downloads only when it
# comes as application/wasm.
cat >"$build/httpd.conf" <<'CONF'
.wasm:application/wasm
.data:application/octet-stream
.js:text/javascript
.html:text/html; charset=utf-8
.webmanifest:application/manifest+json
CONF

size() { stat -c %s "$1"; }
echo "Page files (bytes, gzip-compressed in brackets):"
for f in quintaro.wasm quintaro.data quintaro.js index.html quintaro-later.data quintaro-later.js; do
  printf '  %-19s %9d (%d)\n' "$f" "$(size "$build/$f")" "$(size "$build/$f.gz")"
done

[ "$serve" -eq 1 ] || exit 0
echo "Serving $build on http://localhost:$port/ (Ctrl-C stops)"
exec busybox httpd -f -p "$host:$port" -h "$build" -c "$PWD/$build/httpd.conf"
