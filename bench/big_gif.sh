#!/usr/bin/env bash
# A big animated GIF (1920x1080, 150 frames, about 45 MB) in the player on a
# 1920x1080 Xvfb screen, between two photos shown 5 s each:
# - how long Escape takes to end the run (the process gone), sent at moments
#   all through the photo before the GIF (while the GIF's file is extracted
#   and its first frame decoded ahead), at its tick, through its transition
#   and while it plays: the largest and the median figure, against the same
#   moments of the show with a photo in the GIF's place;
# - the peak resident memory (VmHWM) of a run up to 8 s into the GIF, against
#   the same show with a third photo in the GIF's place, in screens of
#   1920x1080x4 bytes (a canvas of the GIF is one screen);
# - the GIF's own timing on the screen: every frame is 40 ms, and a square in
#   its top left corner is white in every other frame; one pixel of it is
#   read from the X server every 2 ms for 3 s and the times between its
#   changes are summed up (median and 90th percentile: 40 ms each when every
#   frame keeps its time).
# The latency includes xdotool's own start (a few milliseconds).
# Usage: bench/big_gif.sh BUILD_DIR   (a Release build, on a quiet machine:
# load under 1)
set -euo pipefail
build=$(realpath "${1:-build}")
for tool in Xvfb xdotool ffmpeg cc; do
  command -v $tool >/dev/null || { echo "big_gif.sh needs $tool" >&2; exit 1; }
done
work=$(mktemp -d /tmp/glimmora-big-gif-XXXXXX)
display=:$((200 + RANDOM % 300))
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

cd "$work"
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1920x1080" -frames:v 1 -q:v 3 first.jpg
ffmpeg -loglevel error -f lavfi -i "mandelbrot=size=1920x1080" -frames:v 1 -q:v 3 last.jpg
ffmpeg -loglevel error -f lavfi -i "smptehdbars=size=1920x1080" -frames:v 1 -q:v 3 photo.jpg
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=3:allf=t,drawbox=\
x=0:y=0:w=96:h=96:color=white:t=fill:enable='eq(mod(n\\,2)\\,0)'" -frames:v 150 big.gif
cat > pixel_changes.c <<'C'
/* Reads one pixel of the root window every 2 ms for a number of seconds and
   prints the milliseconds between its changes. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
int main(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const double end = now_ms() + atof(argv[3]) * 1e3;
    unsigned long last = 0;
    double lastChange = -1;
    int first = 1;
    while (now_ms() < end) {
        XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        const double t = now_ms();
        if (!first && p != last) {
            if (lastChange >= 0) printf("%.0f\n", t - lastChange);
            lastChange = t;
        }
        first = 0;
        last = p;
        const struct timespec pause = {0, 2000000};
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(d);
    return 0;
}
C
cc -O2 pixel_changes.c -o pixel_changes -lX11
echo "GIF: $(stat -c %s big.gif) bytes, 150 frames of 1920x1080"
for middle in big.gif photo.jpg; do
  cat > "show-${middle%.*}.toml" <<TOML
SaverName = "Big GIF ${middle%.*}"
Seconds = 5
Stretch = 0
EffectSpeed = 6
Effect = [71]
[[item]]
file = "first.jpg"
[[item]]
file = "$middle"
[[item]]
file = "last.jpg"
TOML
  "$build/glimmora-pack" build "show-${middle%.*}.toml" -o "saver-${middle%.*}" \
    --engine "$build/glimmora" >/dev/null 2>&1
done

# Starts a saver in the background and waits until its window is on the
# screen (the first picture follows at once); its pid in $saver.
start() {
  mkdir -p "$work/run" "$work/config"
  DISPLAY=$display XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config \
    "$work/saver-$1" /s --mute >/dev/null 2>&1 &
  saver=$!
  DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$saver" >/dev/null
}
now_ms() { date +%s%3N; }

# Escape a given time after the window of show $1 appeared: milliseconds
# until the process is gone (a run still there after 10 s is ended and
# counted as 10000).
escape_after() {
  start "$1"
  sleep "$2"
  local t0 t1
  t0=$(now_ms)
  DISPLAY=$display xdotool key Escape
  while kill -0 "$saver" 2>/dev/null && [ $(($(now_ms) - t0)) -lt 10000 ]; do sleep 0.002; done
  t1=$(now_ms)
  kill "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  echo $((t1 - t0))
}

# The same moments in the show with a photo in the GIF's place: what ending
# a run costs anyway.
for show in photo big; do
  latencies=()
  for at in 0.2 0.5 1.0 2.0 4.0 4.8 4.9 5.0 5.1 5.2 5.3 5.5 5.8 6.0 6.5 7.0 8.0; do
    ms=$(escape_after "$show" "$at")
    latencies+=("$ms")
    printf '%s show, Escape at %4s s: %4d ms\n' "$show" "$at" "$ms"
  done
  printf '%s\n' "${latencies[@]}" | sort -n | awk -v show="$show" '{ a[NR] = $1 } END {
    printf "%s show: Escape latency median %d ms, largest %d ms (%d runs)\n", show, a[int((NR + 1) / 2)], a[NR], NR }' \
    >> "$work/summary"
done
cat "$work/summary"

# Peak memory up to 8 s into the middle item (its tick comes 5 s after the
# first picture), through its 5 s and the transition to the last picture; for
# the GIF, its timing is read from 2 s to 5 s into it.
peak_of() {
  start "$1"
  if [ "$1" = big ]; then
    sleep 7
    DISPLAY=$display "$work/pixel_changes" 48 48 3 > "$work/intervals"
    sleep 3
  else
    sleep 13
  fi
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$saver/status")
  DISPLAY=$display xdotool key Escape
  wait "$saver" 2>/dev/null || true
  echo "$peak"
}
usual=$(peak_of photo)
gif=$(peak_of big)
screen=$((1920 * 1080 * 4 / 1024))
echo "peak RSS: photo show $usual KiB, GIF show $gif KiB:" \
  "$(awk -v a="$usual" -v b="$gif" -v s="$screen" 'BEGIN { printf "%+.1f screens", (b - a) / s }')" \
  "(target: under +4)"
sort -n "$work/intervals" | awk '{ a[NR] = $1 } END {
  printf "the GIF on the screen: %d frame changes in 3 s, median %d ms, 90th percentile %d ms (its frames: 40 ms)\n",
    NR, a[int((NR + 1) / 2)], a[int(NR * 0.9 + 0.5)] }'
