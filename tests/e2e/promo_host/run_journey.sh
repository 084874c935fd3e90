#!/bin/sh
# The cross-promotion journeys: with the loopback host up (first launch downloads into the cache
# and shows the strip, the store panel and the video; a later launch finds everything cached),
# then with the host down on a fresh install (nothing is shown and the log says why).
# usage: run_journey.sh APP HOST SITE DATA WORK JOURNEY_DIR_FILE HOST_DOWN_FILE SHOTS
set -eu
app=$1 host=$2 site=$3 data=$4 work=$5 journey=$6 down=$7 shots=$8
here=$(dirname "$journey")
rm -rf "$work"
mkdir -p "$work/data/settings" "$shots"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = settings ] || ln -s "$entry" "$work/data/"
done
for entry in "$data"/settings/*; do
  [ "$(basename "$entry")" = app.json ] || ln -s "$entry" "$work/data/settings/"
done
"$host" --root "$site" --port-file "$work/port" --video "$data/streaming/intro.mp4" 2>"$work/host.log" &
host_pid=$!
trap 'kill $host_pid 2>/dev/null || true' EXIT
tries=0
while [ ! -s "$work/port" ]; do
  tries=$((tries + 1))
  [ $tries -lt 200 ] || { echo "the promo host did not start"; exit 1; }
  sleep 0.05
done
port=$(cat "$work/port")
sed "s#\"hostBaseAddress\": \"[^\"]*\"#\"hostBaseAddress\": \"http://127.0.0.1:$port\"#" "$data/settings/app.json" \
  > "$work/data/settings/app.json"
grep -q "127.0.0.1:$port" "$work/data/settings/app.json"
run() {
  "$app" --headless --mute --seed 7 --data "$work/data" --persistent "$1" --script "$2" --screenshot-dir "$shots"
}
run "$work/persistent" "$journey"
run "$work/persistent" "$here/later_launch.json"
kill $host_pid
wait $host_pid 2>/dev/null || true
run "$work/persistent_down" "$down"
