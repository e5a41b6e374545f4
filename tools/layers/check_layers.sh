#!/usr/bin/env bash
# Fails when a folder includes a header from a layer above it.
# The order, lowest first; folders on one line are one layer and may include each other.
set -u
layers=(
  "engine/core"
  "engine/scene engine/physics engine/fx engine/render engine/ui engine/audio engine/input engine/packages"
  "engine/runtime"
  "engine/platform"
  "levelflow"
  "driving"
  "tasks/earthworks tasks/building missions"
  "frontend"
  "bots"
  "app"
)

top="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$top" || exit 2

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

# The layer of a path: its longest listed folder prefix.
layer_of() {
  local path=$1 best="" folder
  for folder in "${!rank[@]}"; do
    if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  printf '%s' "$best"
}

status=0
while IFS=: read -r file line text; do
  from=$(layer_of "$file")
  [ -n "$from" ] || continue
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
  to=$(layer_of "$header")
  [ -n "$to" ] || continue
  if (( rank[$to] > rank[$from] )); then
    echo "$file:$line: $from includes $header from $to, a layer above it"
    status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' \
           engine levelflow driving tasks missions frontend bots app 2>/dev/null)

# The window sits below the game only for the executable: game code runs headless too.
while IFS=: read -r file line text; do
  echo "$file:$line: game code includes window code ($(sed -E 's/.*"([^"]+)".*/\1/' <<<"$text")); only app/ may"
  status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/platform/' --include='*.h' --include='*.cpp' \
           levelflow driving tasks missions frontend bots 2>/dev/null)

[ "$status" = 0 ] && echo "layers: every include points down or across"
exit "$status"
