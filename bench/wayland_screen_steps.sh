#!/bin/sh
# On-screen transition steps of the show on Wayland beside X11, in one run: the
# show's way on X11 (Xvfb, its own shared-memory image), the toolkit's backing
# store on the same Xvfb, and the show's way on Wayland (a private headless
# sway; Qt's backing store, a step on the screen once the compositor has
# answered a request sent after its commit); at scale 1, and with --scale 2
# also at the same device pixels at scale 2 (QT_SCALE_FACTOR on X11, the
# output's scale on sway). Figures mean something only on a quiet machine
# (load average under 1): the script says so when it is not.
#
#   bench/wayland_screen_steps.sh [build folder, default build] [WxH, default 1920x1080] [--scale 2]
#   bench/wayland_screen_steps.sh build-release 3840x2160 --scale 2
#
# Needs sway (run as an ordinary user it makes when run as root) and Xvfb.
set -eu
build=${1:-build}
size=${2:-1920x1080}
scales=1
if [ "${3:-}" = "--scale" ]; then scales="1 ${4:?--scale needs a value}"; fi
load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v load="$load" 'BEGIN { exit !(load >= 1) }'; then
    echo "load average $load: the machine is busy, these figures are noise"
fi
for scale in $scales; do
    echo "== $size device pixels, scale $scale"
    echo "X11, the show's way:"
    "$build/bench/bench_qt_screen_steps" "$size" --scale "$scale"
    echo "X11, the toolkit's backing store:"
    "$build/bench/bench_qt_screen_steps" "$size" --toolkit --scale "$scale"
    echo "Wayland (headless sway), the show's way:"
    "$build/bench/bench_qt_screen_steps" "$size" --wayland --scale "$scale"
done
