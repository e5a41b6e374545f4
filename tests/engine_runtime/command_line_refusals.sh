#!/bin/bash
# Each row: what the command line is given, and the message it must be refused with
# (exit code 2, usage), before anything runs.
#   command_line_refusals.sh GAME FIXTURES WORK
set -u
game=$1 fixtures=$2 work=$3
mkdir -p "$work/no-list"
scene=(--scenes-dir "$fixtures/scenes" --scene ui)
failed=0
row() {
  local expected=$1
  shift
  local out rc
  out=$("$game" "$@" 2>&1 < /dev/null)
  rc=$?
  if [ "$rc" -ne 2 ] || ! grep -qF -- "$expected" <<< "$out"; then
    echo "FAIL: marlowick $* (exit $rc): wanted \"$expected\", got: $out"
    failed=1
  fi
}
row "--frames: must be a whole number of frames, 0 or more, got -1" --headless "${scene[@]}" --frames -1
row "--frames: must be a whole number of frames, 0 or more, got abc" --headless "${scene[@]}" --frames abc
row "--frames: must be at most 2147483647, got 99999999999" --headless "${scene[@]}" --frames 99999999999
row "--dt: must be at least 0.0001 s" --headless "${scene[@]}" --dt 1e-45
row "--scenes-dir $work/missing: no such folder (it should hold build_list.json" --headless --scenes-dir "$work/missing"
row "--scenes-dir $work/no-list holds no build_list.json" --check-scenes --scenes-dir "$work/no-list"
row "--data-dir needs a name, got an empty one" --headless "${scene[@]}" --frames 1 --data-dir ""
row "--screenshot needs the window; leave out --headless" --headless "${scene[@]}" --screenshot "$work/shot.png"
[ -e "$work/shot.png" ] && { echo "FAIL: a screenshot was written headless"; failed=1; }
exit $failed
