#!/bin/sh
# On-screen transition steps at 1920x1080 and 3840x2160, each on its own Xvfb.
#
#   bench/qt_screen_steps.sh [build folder, default build]
set -eu
build=${1:-build}
for size in 1920x1080 3840x2160; do
    "$build/bench/bench_qt_screen_steps" "$size"
    echo
done
