#!/bin/bash
# Two copies of the game on one data folder: one wins level 4 ("LevelOpen" 4); the other,
# started first, sits in the vehicle shop ("choice" 1) and walks on to the level selection
# (which stores 1 on a fresh folder) around the time of the win. Both keep their progress.
#   tools/robustness/two_copies.sh [GAME] [ROUNDS]
set -u
game=${1:-build/app/marlowick}
rounds=${2:-10}
data=$(mktemp -d /tmp/marlowick-two.XXXXXX)
script=$data.input
echo '{"frame": 60000, "press": "select"}' > "$script"
kept=0
for ((n = 1; n <= rounds; n++)); do
  rm -rf "$data"/*
  "$game" --headless --scene 1 --frames 70000 --input "$script" --data-dir "$data" > /dev/null 2>&1 &
  b=$!
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", rand() * 2 }')"
  "$game" --headless --scene 4 --bot --data-dir "$data" > /dev/null 2>&1 &
  a=$!
  wait "$a" "$b"
  "$game" --headless --scene 2 --frames 2 --data-dir "$data" > /dev/null 2>&1
  if python3 -c "
import json, sys
v = json.load(open('$data/settings.json'))
sys.exit(0 if v.get('LevelOpen') == 4 and v.get('choice') == 1 else 1)"; then
    kept=$((kept + 1))
  else
    echo "round $n: $(cat "$data/settings.json" | tr -d '\n ')"
  fi
done
rm -rf "$data" "$script"
echo "$rounds rounds: both copies' progress kept in $kept"
[ "$kept" -eq "$rounds" ]
