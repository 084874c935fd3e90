#!/bin/sh
# run_journey.sh BAKERY CHECK_PIXELS SCRIPT WORK [X Y RRGGBBAA SHOT ...]
# Plays one cake-shop journey from a first launch, then checks pixels of its screenshots: each
# check is a screenshot name followed by one point and its colour (row 0 at the bottom).
set -e
bakery=$1 check=$2 script=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
"$bakery" --headless --mute --offline --seed 7 --persistent "$work/persistent" --screenshot-dir "$work/shots" \
  --script "$script"
status=0
while [ $# -ge 4 ]; do
  "$check" "$work/shots/$1" "$2" "$3" "$4" || status=1
  shift 4
done
exit $status
