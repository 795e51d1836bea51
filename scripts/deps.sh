#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libpng-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libpugixml-dev nlohmann-json3-dev
  # The fonts, cut at build time to the glyphs the string tables use.
  fonts-dejavu-core fonts-noto-cjk python3-fonttools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  desktop-file-utils appstream dpkg-dev groff-base
  # The second compiler, its sanitizer runtimes and symbolizer, and the two checkers, each
  # pinned to 14 so every machine reports the same findings and formats the same way.
  clang-14 libclang-rt-14-dev llvm-14 clang-tidy-14 clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
