#!/bin/sh
# run_journey.sh BAKERY SCRIPT PERSISTENT SHOTS GAME
# Plays one coloring game's journey on a first launch, then checks that the analytics record
# holds the game's completion.
set -e
bakery=$1 script=$2 persistent=$3 shots=$4 game=$5
rm -rf "$persistent"
"$bakery" --headless --mute --offline --seed 7 --script "$script" --persistent "$persistent" --screenshot-dir "$shots"
grep '"name":"mini_game_completed"' "$persistent/analytics.jsonl" | grep -q "\"game_name\",\"$game\"" || {
  echo "no mini_game_completed for $game in $persistent/analytics.jsonl" >&2
  exit 1
}
