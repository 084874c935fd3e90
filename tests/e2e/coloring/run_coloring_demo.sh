#!/bin/sh
# run_coloring_demo.sh BAKERY CHECK_PIXELS SCRIPT DATA WORK
# The coloring demo scene lies outside the app's build list: the journey runs the app on a data
# folder that links every entry of the demo data but lists that scene alone, then checks pixels
# of the saved painting (multi-region picture, bucket fills) and of a screenshot (brush stroke).
set -e
bakery=$1 check=$2 script=$3 source=$4 work=$5
rm -rf "$work"
mkdir -p "$work/data"
for entry in "$source"/*; do ln -s "$entry" "$work/data/"; done
rm "$work/data/build.json"
echo '{"scenes": ["scenes/ColoringDemoScene.scene"]}' > "$work/data/build.json"
"$bakery" --headless --mute --offline --seed 7 --data "$work/data" --persistent "$work/persistent" \
  --screenshot-dir "$work/shots" --script "$script"
# Picture pixels (row 0 at the bottom): frosting and two stripes filled; the third stripe and the
# cherry white; a line; the transparent outside.
"$check" "$work/persistent/SaveFiles/cupcake_lineart/cupcake.png" \
  200 310 FF6F91FF  200 90 FF6F91FF  120 90 FF6F91FF  280 90 FFFFFFFF  200 350 FFFFFFFF \
  200 190 000000FF  5 5 00000000
# Screen pixels: the stroke on the flower's top petal, the lower petal untouched, the background.
"$check" "$work/shots/coloring_end.png" 950 500 5FB3F9FF  940 220 FFFFFFFF  640 650 FFF4D6FF
# The test panel's buttons: a blue brush stroke on the left petal, then a red bucket fill of the
# right one.
"$check" "$work/shots/coloring_test_panel.png" 850 392 0000FFFF  1040 380 FF0000FF
