#!/usr/bin/env bash
# Builds SDL2, Bullet, Dear ImGui and GoogleTest for the browser (Emscripten), once, into a
# cache outside the clone. The sources are Debian's source packages, fetched with apt under
# a private state: the machine's apt sources and lists stay as they are, and apt checks each
# file against the archive's signed index, as for any source package.
#
#   tools/web/build-deps.sh [CACHE]     prints nothing else when everything is built
#
# CACHE defaults to $MARLOWICK_WEB_CACHE, else ~/.cache/marlowick-web. It holds
#   apt/     the private apt state      src/    the unpacked sources
#   build/   the dependency builds      prefix/ headers, libraries and CMake/pkg-config files
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${1:-${MARLOWICK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marlowick-web}}"
prefix="$cache/prefix"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
packages=(libsdl2 bullet imgui)
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emcc's JS tools need Debian's acorn

say() { echo "web-deps: $*"; }
die() { echo "web-deps: $*" >&2; exit 1; }

command -v emcmake >/dev/null || die "emscripten is missing (tools/web/install-deps.sh installs it)"
[ -r "$keyring" ] || die "$keyring is missing (package debian-archive-keyring)"
mkdir -p "$cache"/{apt/lists/partial,apt/cache/archives/partial,apt/parts,src,build} "$prefix"

# A build is redone when its source version or this script changes.
script_sum="$(sha256sum "$0" | cut -c1-16)"
stamp() { echo "$prefix/.built-$1"; }
fresh() { [ -f "$(stamp "$1")" ] && [ "$(cat "$(stamp "$1")")" = "$2 $script_sum" ]; }
mark() { echo "$2 $script_sum" >"$(stamp "$1")"; }

# ---- the private apt state: deb-src lines for the main component of the machine's own
# Debian release, taken from its configured sources and checked with Debian's keyring ----
apt_opts=(
  -o "Dir::Etc::sourcelist=$cache/apt/sources.list" -o "Dir::Etc::sourceparts=$cache/apt/parts"
  -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache" -o "APT::Get::List-Cleanup=0"
)
write_sources() {
  local code
  code="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$code" ] || die "cannot tell this Debian release's code name from /etc/os-release"
  {
    # One-line sources.list entries.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -r "$f" ] || continue
      awk -v code="$code" '$1 == "deb" {
          sub(/^deb +(\[[^]]*\] +)?/, "")
          if ($2 != code) next
          for (i = 3; i <= NF; i++) if ($i == "main") { print $1; next }
        }' "$f"
    done
    # deb822 .sources stanzas.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -r "$f" ] || continue
      awk -v code="$code" 'BEGIN { RS = ""; FS = "\n" }
        {
          types = uris = suites = comps = ""; enabled = "yes"
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^#/) continue
            k = $i; sub(/:.*/, "", k); v = $i; sub(/^[^:]*: */, "", v)
            if (k == "Types") types = v; else if (k == "URIs") uris = v
            else if (k == "Suites") suites = v; else if (k == "Components") comps = v
            else if (k == "Enabled") enabled = v
          }
          if (enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ (" " code " ") && (" " comps " ") ~ / main /) {
            n = split(uris, u, " "); for (j = 1; j <= n; j++) print u[j]
          }
        }' "$f"
    done
  } | sort -u | awk -v code="$code" -v key="$keyring" '{ print "deb-src [signed-by=" key "] " $1 " " code " main" }' \
    >"$cache/apt/sources.list"
  [ -s "$cache/apt/sources.list" ] || die "no Debian '$code main' source among the machine's apt sources"
}

# Sets `version` and `dir` for source package $1, fetching it unless it is unpacked already.
fetch() {
  local name="$1"
  version="$(apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null | awk '/^Version:/ { print $2; exit }')"
  [ -n "$version" ] || die "no source package $name in the archive"
  dir="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d -name "*-${version%-*}" 2>/dev/null | head -1 || true)"
  if [ -z "$dir" ]; then
    rm -rf "$cache/src/$name" && mkdir -p "$cache/src/$name"
    say "fetching $name $version"
    (cd "$cache/src/$name" && apt-get "${apt_opts[@]}" source -q "$name=$version" >fetch.log 2>&1) ||
      { cat "$cache/src/$name/fetch.log" >&2; die "apt-get source $name failed"; }
    dir="$(find "$cache/src/$name" -mindepth 1 -maxdepth 1 -type d | head -1 || true)"
  fi
  [ -n "$dir" ] || die "apt-get source $name unpacked nothing"
}

# ---- the builds ----
build_sdl2() {  # $1 source dir
  local b="$cache/build/sdl2"
  rm -rf "$b"
  emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON >"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; die "SDL2 did not configure (log: $b.log)"; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; die "SDL2 did not build (log: $b.log)"; }
}

build_bullet() {
  local b="$cache/build/bullet"
  rm -rf "$b"
  emcmake cmake -S "$1" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; die "Bullet did not configure (log: $b.log)"; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; die "Bullet did not build (log: $b.log)"; }
}

# ImGui has no build of its own for this: its core, the SDL2 backend and the GLES 3 backend,
# laid out as Debian's package lays them (imgui/imgui.h, imgui/backends/...).
build_imgui() {
  local b="$cache/build/imgui"
  rm -rf "$b" && mkdir -p "$b"
  cp "$here/imgui-CMakeLists.txt" "$b/CMakeLists.txt"
  emcmake cmake -S "$b" -B "$b/out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DIMGUI_SOURCE="$1" -DSDL2_INCLUDE="$prefix/include/SDL2" >"$b.log" 2>&1 &&
    cmake --build "$b/out" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b/out" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; die "ImGui did not build (log: $b.log)"; }
}

# GoogleTest from Debian's own copy, for the engine tests under node.
build_gtest() {
  local b="$cache/build/googletest"
  rm -rf "$b"
  emcmake cmake -S /usr/src/googletest -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS="-fwasm-exceptions" -Dgtest_disable_pthreads=ON >"$b.log" 2>&1 &&
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; die "GoogleTest did not build (log: $b.log)"; }
}

need_fetch=0
for p in "${packages[@]}"; do [ -f "$cache/src/$p/.version" ] && fresh "$p" "$(cat "$cache/src/$p/.version")" || need_fetch=1; done
if [ "$need_fetch" = 1 ]; then
  write_sources
  say "reading the archive's source index"
  apt-get "${apt_opts[@]}" update -q >"$cache/apt/update.log" 2>&1 ||
    { cat "$cache/apt/update.log" >&2; die "apt-get update (private state) failed"; }
fi

for p in "${packages[@]}"; do
  if [ -f "$cache/src/$p/.version" ] && fresh "$p" "$(cat "$cache/src/$p/.version")"; then continue; fi
  fetch "$p"
  start=$SECONDS
  say "building $p $version"
  case "$p" in
    libsdl2) build_sdl2 "$dir" ;;
    bullet) build_bullet "$dir" ;;
    imgui) build_imgui "$dir" ;;
  esac
  echo "$version" >"$cache/src/$p/.version"
  mark "$p" "$version"
  say "$p built in $((SECONDS - start)) s"
done

gtest_version="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)"
if [ -d /usr/src/googletest ] && ! fresh googletest "$gtest_version"; then
  start=$SECONDS
  say "building googletest $gtest_version"
  build_gtest
  mark googletest "$gtest_version"
  say "googletest built in $((SECONDS - start)) s"
fi
