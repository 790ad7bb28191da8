#!/bin/sh
# The worst step of every effect with its copy onto the screen, at 3840x2160
# (target: 9 ms, the frame delay) and at 1920x1080, and the crossfade against a
# frame memcpy (target: at most 2x at both sizes); then again at 3840x2160
# device pixels at scale 2 (a 200 % desktop), where a transition has the step
# count of the logical width (1920): fewer steps, each moving more pixels.
# Effects 1-70 come from bench_trans_effects, 71-120 from bench_shape_effects
# ("+screen" columns).
#
#   bench/worst_steps_4k.sh [build folder, default build]
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_trans_effects" --table="$work/trans.md" > /dev/null
echo "effects 1-70 (worst ms per size; the 3840 column is the one with the 9 ms target):"
cat "$work/trans.md"
for size in "1920 1080" "3840 2160"; do
    set -- $size
    echo
    echo "effects 71-120 at $1x$2:"
    "$build/bench/bench_shape_effects" --width "$1" --height "$2"
    echo
    "$build/bench/bench_shape_effects" --blend --width "$1" --height "$2"
done
echo
echo "== scale 2: 3840x2160 device pixels, the steps of a 1920-pixel-wide screen"
"$build/bench/bench_trans_effects" --scale=2 --table="$work/trans2.md" > /dev/null
echo "effects 1-70 (the 3840 column):"
cat "$work/trans2.md"
# StepsForSpeed(1920, 10): 1920 / 10, truncated to a multiple of 4.
echo
echo "effects 71-120 at 3840x2160, scale 2:"
"$build/bench/bench_shape_effects" --width 3840 --height 2160 --steps 192
echo
"$build/bench/bench_shape_effects" --blend --width 3840 --height 2160 --steps 192
