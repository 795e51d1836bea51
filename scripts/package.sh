#!/usr/bin/env bash
# Builds the Debian package of the game: a release build of the game and quintaro-levels
# into build-package/ (or $QUINTARO_PACKAGE_DIR), then CPack, which leaves
# quintaro_<version>_<arch>.deb there. Extra arguments go to cmake.
#   scripts/package.sh && sudo apt install ./build-package/quintaro_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${QUINTARO_PACKAGE_DIR:-build-package}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUINTARO_BUILD_TESTS=OFF -DQUINTARO_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
deb=("$build"/*.deb)
echo "package: ${deb[0]}"
dpkg-deb --field "${deb[0]}" Package Version Architecture Depends
