#!/usr/bin/env bash
# Installs what the web build needs and builds its libraries for the browser.
#
# Debian's emscripten comes without its ports, so SDL2, SDL2_image, SDL2_ttf (with
# FreeType), SDL2_mixer and pugixml are built here from Debian's own source packages with
# emcmake. The results go to a cache folder that later builds reuse:
#   ${QUINTARO_WEB_DEPS:-~/.cache/quintaro-web}/emscripten-VERSION/prefix
# The header-only GLM and nlohmann-json are used as Debian installs them.
# Prints the prefix on its last line of standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q >&2
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# dpkg-dev unpacks source packages; busybox serves the page; chromium and python3-websocket
# drive the browser test, python3-pil checks its screenshots.
# vorbis-tools encodes the browser's music.
apt_install emscripten dpkg-dev cmake ninja-build libglm-dev nlohmann-json3-dev busybox \
  chromium python3-websocket python3-pil fonts-dejavu-core fonts-noto-cjk python3-fonttools vorbis-tools

# The Debian node may not be the one on PATH; emcc's optimiser needs Debian's acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

version=$(emcc -dumpversion 2>/dev/null || emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
root="${QUINTARO_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quintaro-web}/emscripten-$version"
src="$root/src"
work="$root/build"
prefix="$root/prefix"
mkdir -p "$src" "$work" "$prefix/include" "$prefix/lib"
jobs="$(nproc)"
# Builds in other checkouts share the cache: one at a time fills it.
exec 9>"$root/.lock"
flock 9

# apt-get source needs a deb-src entry. Where there is none, add one that copies the
# configured Debian entry (same mirror, suites, components and key).
have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
add_deb_src() {
  local from
  from=$(grep -lsE '^URIs:.*debian' /etc/apt/sources.list.d/*.sources | head -n 1 || true)
  if [ -n "$from" ]; then
    sed -E 's/^Types:.*/Types: deb-src/' "$from" | $sudo tee /etc/apt/sources.list.d/quintaro-deb-src.sources >/dev/null
  elif grep -qsE '^deb .*debian' /etc/apt/sources.list; then
    grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/quintaro-deb-src.list >/dev/null
  else
    echo "web-deps: no Debian entry in /etc/apt to copy into a deb-src entry" >&2
    exit 1
  fi
  echo "Added a deb-src entry for the configured Debian mirror" >&2
  $sudo apt-get update -q >&2
}

# Unpacks Debian's source package NAME under $src (once) and prints its folder.
fetch_source() {
  local name="$1" dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | sort | tail -n 1)
  if [ -z "$dir" ]; then
    have_deb_src || add_deb_src
    if ! apt-cache showsrc "$name" 2>/dev/null | grep -q '^Package:'; then
      $sudo apt-get update -q >&2
    fi
    (cd "$src" && apt-get source -q --only-source "$name" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "$name-[0-9]*" | sort | tail -n 1)
  fi
  [ -n "$dir" ] || { echo "web-deps: apt-get source $name gave no folder" >&2; exit 1; }
  echo "$dir"
}

# Builds and installs one CMake project for the browser unless its stamp says it is done.
build_cmake() {
  local name="$1" dir="$2"
  shift 2
  local stamp
  # The stamp names the options too: a library built with other options is built again.
  stamp="$prefix/.built-$(basename "$dir")-$(printf '%s\n' "$@" | md5sum | cut -c1-12)"
  [ -f "$stamp" ] && return 0
  echo "Building $(basename "$dir") for the browser" >&2
  rm -rf "${work:?}/$name"
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/$name" -j"$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
    { tail -n 40 "$work/$name.install.log" >&2; exit 1; }
  touch "$stamp"
}

build_cmake sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# PNG and JPEG (the skies and backdrops) through SDL2_image's own stb_image: no libpng,
# zlib or libjpeg to build, and the game only reads.
build_cmake sdl2-image "$(fetch_source libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build_cmake freetype "$(fetch_source freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake sdl2-ttf "$(fetch_source libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
# The game's effects are WAV, which the mixer reads itself; the browser's menu music is Ogg
# Vorbis, read by the stb_vorbis that Debian's source of SDL2_mixer carries.
build_cmake sdl2-mixer "$(fetch_source libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build_cmake pugixml "$(fetch_source pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# Header-only libraries: Debian's headers, seen through links so that the browser build's
# include path holds nothing else of /usr/include.
for lib in glm nlohmann; do
  [ -d "/usr/include/$lib" ] || { echo "web-deps: /usr/include/$lib is missing" >&2; exit 1; }
  ln -sfn "/usr/include/$lib" "$prefix/include/$lib"
done

echo "$prefix"
