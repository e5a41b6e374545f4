#!/bin/bash
# Kills a bot run with SIGKILL at random moments and checks that the settings file still
# holds every key it held before (the win, with its reward, may or may not have been saved yet).
#   tools/robustness/kill_trials.sh [GAME] [TRIALS] [MAX_SECONDS]
set -u
game=${1:-build/app/marlowick}
trials=${2:-100}
max=${3:-4.0}
data=$(mktemp -d /tmp/marlowick-kill.XXXXXX)
lost=0 saved=0 finished=0
for ((n = 1; n <= trials; n++)); do
  rm -rf "$data"/*
  printf '{"LevelOpen": 3, "myCash": 750, "steer": 20, "trial": %d}\n' "$n" > "$data/settings.json"
  "$game" --headless --scene 4 --bot --data-dir "$data" > /dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v m="$max" -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", rand() * m }')"
  if kill -9 "$pid" 2> /dev/null; then :; else finished=$((finished + 1)); fi
  wait "$pid" 2> /dev/null
  verdict=$(python3 - "$data" "$n" <<'PY'
import json, os, sys
d, n = sys.argv[1], int(sys.argv[2])
try:
    v = json.load(open(os.path.join(d, "settings.json")))
except Exception as e:
    print("LOST unreadable: %s" % e); sys.exit()
won = v.get("LevelOpen") == 4
# The win pays level 4's reward (500) once, in the same save that raises "LevelOpen".
want = {"myCash": 1250 if won else 750, "steer": 20, "trial": n}
if won: want["rewardsPaid"] = 1 << 4
bad = [k for k, x in want.items() if v.get(k) != x]
if bad or v.get("LevelOpen") not in (3, 4):
    print("LOST %s in %s" % (bad or ["LevelOpen"], v)); sys.exit()
if any(f.startswith("settings.json.corrupt") for f in os.listdir(d)):
    print("LOST a corrupt file was found"); sys.exit()
print("SAVED" if v["LevelOpen"] == 4 else "BEFORE")
PY
)
  case $verdict in
    LOST*) lost=$((lost + 1)); echo "trial $n: $verdict" ;;
    SAVED) saved=$((saved + 1)) ;;
  esac
done
rm -rf "$data"
echo "$trials trials: $lost lost anything, $saved killed after the win was saved, $finished finished before the kill"
[ "$lost" -eq 0 ]
