#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the game and its screenshots need.
# Quick when everything is present: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  # build
  make cmake ninja-build g++ pkg-config ccache
  # libraries
  libsdl2-dev libbullet-dev libopenal-dev libimgui-dev nlohmann-json3-dev libglm-dev
  libepoxy-dev libstb-dev libcli11-dev libgles-dev libegl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets (libFuzzer comes with clang's runtime)
  clang libclang-rt-14-dev
  # software rendering, windows without a screen, screenshots, text
  libgl1-mesa-dri libegl-mesa0 mesa-utils xvfb xdotool imagemagick fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "install-deps: missing packages and not root (no sudo): ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
