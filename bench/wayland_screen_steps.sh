#!/bin/sh
# On-screen transition steps of the show on Wayland beside X11, in one run at
# 1920x1080: the show's way on X11 (Xvfb, its own shared-memory image), the
# toolkit's backing store on the same Xvfb, and the show's way on Wayland (a
# private headless sway; Qt's backing store, a step on the screen once the
# compositor has answered a request sent after its commit). Figures mean
# something only on a quiet machine (load average under 1): the script says
# so when it is not.
#
#   bench/wayland_screen_steps.sh [build folder, default build] [WxH, default 1920x1080]
#
# Needs sway (run as an ordinary user it makes when run as root) and Xvfb.
set -eu
build=${1:-build}
size=${2:-1920x1080}
load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v load="$load" 'BEGIN { exit !(load >= 1) }'; then
    echo "load average $load: the machine is busy, these figures are noise"
fi
echo "X11, the show's way:"
"$build/bench/bench_qt_screen_steps" "$size"
echo "X11, the toolkit's backing store:"
"$build/bench/bench_qt_screen_steps" "$size" --toolkit
echo "Wayland (headless sway), the show's way:"
"$build/bench/bench_qt_screen_steps" "$size" --wayland
