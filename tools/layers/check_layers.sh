#!/usr/bin/env bash
# Fails when a folder includes a header from a layer above it. One pass over every include.
# The layers, lowest first; folders on one line are one layer and may include each other, and
# a folder's subfolders are in its layer (every task folder under tasks/, the car package).
set -u
layers=(
  # The engine: core depends on nothing; every other facility on core, some on a facility below.
  "engine/core"
  "engine/scene engine/physics engine/audio engine/input"
  "engine/fx"        # particles hit what physics holds
  "engine/render"    # draws the particle systems
  "engine/ui"        # the canvas draws with the renderer and reads input
  "engine/packages"  # the platform stand-ins, on the facilities
  "engine/runtime"   # the headless runner: every facility and package installed
  "engine/platform"  # the window and its loop, on the runtime
  # The game, on the engine.
  "levelflow"
  "driving"
  "tasks missions"
  "frontend"
  "bots"
  "app"
)
# Game code runs headless too: of the game, only app/ may include the window.
windowless="levelflow driving tasks missions frontend bots"

top="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$top" || exit 2

roots=()
for folder in ${layers[*]}; do
  root=${folder%%/*}
  [ -d "$root" ] && [[ " ${roots[*]} " != *" $root "* ]] && roots+=("$root")
done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "${roots[@]}" |
  LAYERS="$(printf '%s\n' "${layers[@]}")" WINDOWLESS="$windowless" awk '
    BEGIN {
      n = split(ENVIRON["LAYERS"], lines, "\n")
      for (i = 1; i <= n; ++i) {
        m = split(lines[i], folders, " ")
        for (j = 1; j <= m; ++j) rank[folders[j]] = i
      }
      m = split(ENVIRON["WINDOWLESS"], folders, " ")
      for (j = 1; j <= m; ++j) windowless[folders[j]] = 1
    }
    # The layer of a path: its longest listed folder.
    function layer(path) {
      while (sub(/\/[^\/]*$/, "", path)) if (path in rank) return path
      return ""
    }
    {
      colon = index($0, ":"); file = substr($0, 1, colon - 1); rest = substr($0, colon + 1)
      colon = index(rest, ":"); line = substr(rest, 1, colon - 1); text = substr(rest, colon + 1)
      if (!match(text, /"[^"]+"/)) next
      header = substr(text, RSTART + 1, RLENGTH - 2)
      from = layer(file); to = layer(header)
      if (from == "" || to == "") next
      if (rank[to] > rank[from]) {
        printf "%s:%s: %s includes %s from %s, a layer above it\n", file, line, from, header, to
        bad = 1
      }
      if (to == "engine/platform" && (from in windowless)) {
        printf "%s:%s: game code includes window code (%s); only app/ may\n", file, line, header
        bad = 1
      }
    }
    END {
      if (bad) exit 1
      print "layers: every include points down or across"
    }'
