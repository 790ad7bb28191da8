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
# - whether the GIF animates: distinct screens seen in a second of the GIF.
# The latency includes xdotool's own start (a few milliseconds).
# Usage: bench/big_gif.sh BUILD_DIR   (a Release build, on a quiet machine:
# load under 1)
set -euo pipefail
build=$(realpath "${1:-build}")
for tool in Xvfb xdotool ffmpeg xwd; do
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
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=3:allf=t" \
  -frames:v 150 big.gif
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

# Peak memory 8 s into the middle item (its tick comes 5 s after the first picture).
peak_of() {
  start "$1"
  sleep 13
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$saver/status")
  if [ "$1" = big ]; then
    # One second of the animation: a screenshot every 100 ms, distinct ones counted.
    for i in $(seq 1 10); do
      DISPLAY=$display xwd -root -silent | md5sum
      sleep 0.1
    done | sort -u | wc -l > "$work/distinct"
  fi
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
echo "the GIF animates: $(cat "$work/distinct") distinct screens in 10 screenshots over 1 s"
