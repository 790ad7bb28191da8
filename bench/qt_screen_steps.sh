#!/bin/sh
# On-screen transition steps at 1920x1080 and 3840x2160 at scale 1, and at
# 3840x2160 device pixels at scale 2 (a 200 % desktop: the show composes at
# the device pixels and counts steps from the logical width), each on its own
# Xvfb: the player's way (the screen's own shared-memory image, steps sent
# when due) and, as the peer, the toolkit's backing store with each step
# painted and flushed when due.
#
#   bench/qt_screen_steps.sh [build folder, default build]
set -eu
build=${1:-build}
for run in "1920x1080" "3840x2160" "3840x2160 --scale 2"; do
    echo "player:"
    "$build/bench/bench_qt_screen_steps" $run
    echo "toolkit:"
    "$build/bench/bench_qt_screen_steps" $run --toolkit
    echo
done
