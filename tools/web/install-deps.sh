#!/usr/bin/env bash
# The browser build's Debian packages (beside tools/install-deps.sh's): Emscripten, the tools
# that fetch and unpack source packages, Chromium for the browser test. Quick when present.
set -euo pipefail
"$(dirname "$0")/../install-deps.sh"

packages=(
  emscripten node-acorn dpkg-dev debian-archive-keyring  # the compiler; fetching Debian's sources
  chromium nodejs npm                                       # the browser test
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of node itself.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm}")
fi
if [[ " ${missing[*]} " == *" nodejs "* ]] && command -v node >/dev/null; then
  missing=("${missing[@]/nodejs}")
fi
read -r -a missing <<<"${missing[*]}"
if [ ${#missing[@]} -eq 0 ]; then
  echo "web install-deps: all web packages present"
  exit 0
fi
echo "web install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "web install-deps: missing ${missing[*]} and not root (no sudo)" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
