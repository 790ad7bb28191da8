#!/bin/sh
# On-screen transition steps at 1920x1080 and 3840x2160, each on its own Xvfb:
# the player's way (the screen's own shared-memory image, steps sent when due)
# and, as the peer, the toolkit's backing store with each step painted and
# flushed when due.
#
#   bench/qt_screen_steps.sh [build folder, default build]
set -eu
build=${1:-build}
for size in 1920x1080 3840x2160; do
    echo "player:"
    "$build/bench/bench_qt_screen_steps" "$size"
    echo "toolkit:"
    "$build/bench/bench_qt_screen_steps" "$size" --toolkit
    echo
done
