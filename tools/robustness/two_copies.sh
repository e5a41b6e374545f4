#!/bin/bash
# Two copies of the game on one data folder, each winning its own level (4 and 5), with a
# third in the vehicle shop that walks on to the level selection (which stores 1 on a fresh
# folder). The close case: the script holds the settings lock until both copies have won, so
# each works out its win before the other has saved, and then both save at the same moment.
# Every round must keep both wins ("LevelOpen" 5), both rewards once (cash 500 + 800, the
# paid levels 4 and 5) and the shop's "choice" 1.
#   tools/robustness/two_copies.sh [GAME] [ROUNDS]
set -u
game=${1:-build/app/marlowick}
rounds=${2:-10}
data=$(mktemp -d /tmp/marlowick-two.XXXXXX)
logs=$(mktemp -d /tmp/marlowick-two-logs.XXXXXX)
script=$logs/shop.input
echo '{"frame": 300, "press": "select"}' > "$script"

# Waits until each named log holds a line with $1 (at most 30 s).
await() {
  local what=$1
  shift
  for ((i = 0; i < 3000; i++)); do
    local all=1
    for f in "$@"; do grep -q "$what" "$f" 2>/dev/null || all=0; done
    [ "$all" -eq 1 ] && return 0
    sleep 0.01
  done
  return 1
}

kept=0
for ((n = 1; n <= rounds; n++)); do
  rm -rf "${data:?}"/* "$logs"/*.log
  : > "$data/settings.json.lock"
  exec 9<> "$data/settings.json.lock"
  flock -x 9
  # The copies must not inherit the script's hold on the lock (9>&-). Line-buffered output,
  # so a win shows in the log at once.
  stdbuf -oL "$game" --headless --scene 1 --frames 2000 --input "$script" --data-dir "$data" \
    > "$logs/shop.log" 2>&1 9>&- &
  s=$!
  stdbuf -oL "$game" --headless --scene 4 --bot --data-dir "$data" > "$logs/a.log" 2>&1 9>&- &
  a=$!
  stdbuf -oL "$game" --headless --scene 5 --bot --data-dir "$data" > "$logs/b.log" 2>&1 9>&- &
  b=$!
  if ! await "Reward" "$logs/a.log" "$logs/b.log"; then
    echo "round $n: a copy did not win"
  fi
  exec 9>&-  # both wins are worked out; now both save at once
  wait "$a" "$b" "$s"
  if python3 -c "
import json, sys
v = json.load(open('$data/settings.json'))
sys.exit(0 if v.get('LevelOpen') == 5 and v.get('myCash') == 1300 and v.get('rewardsPaid') == 48
         and v.get('choice') == 1 else 1)"; then
    kept=$((kept + 1))
  else
    echo "round $n: $(tr -d '\n ' < "$data/settings.json")"
  fi
done
rm -rf "$data" "$logs"
echo "$rounds rounds, both wins worked out before either copy saved: all progress kept in $kept"
[ "$kept" -eq "$rounds" ]
