#!/bin/bash
# The README's pictures, made by the game itself: one headless run with a
# fixed seed plays the logo, shows the first visit's welcome, feeds the fire
# to its top grade, lets it rain, opens the store and the options, and saves
# a PNG at each of those moments.
#   bash scripts/screenshots.sh BINARY OUTDIR
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "3.5 screenshot $out/intro.png"
    # The first visit's welcome comes up 8.2 s after the stage, itself about
    # 7 s in (the logo and its fade).
    echo "15.8 screenshot $out/welcome.png"
    echo "16 tap btn_tutorial_close"
    echo "17 tap btn_firewood"
    echo "40 screenshot $out/stage-low.png"
    echo "170 draw 60"            # the first weather draw: sun
    echo "340 draw 1"             # the second: rain
    echo "330 screenshot $out/stage-high.png"
    echo "372 screenshot $out/rain.png"
    echo "380 tap btn_store"
    echo "382 screenshot $out/store.png"
    echo "383 tap btn_close"
    echo "384 tap btn_settings"
    echo "386 screenshot $out/options.png"
    # Every ready piece of firewood goes on the fire.
    for ((t = 18; t < 370; t += 4)); do
        for k in 1 2 3 4; do echo "$t.$((k * 2)) tap img_wood_$k"; done
    done
} | sort -n -k1 >"$work/script.txt"

"$bin" --headless --size 540x960 --seed 7 --seconds 387 --data-dir "$work/data" --pictures-dir "$work/pictures" \
    --script "$work/script.txt" --log "$work/run.log" >/dev/null
ls "$out"/*.png
