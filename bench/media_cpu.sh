#!/usr/bin/env bash
# CPU used by the player on a 1920x1080 Xvfb display over SECONDS (default 60)
# of a full-screen show, in % of one core (user + system time from /proc):
#   1. pictures only, 2. the same pictures with a looping melody (the music's
#      cost is the difference), 3. one 720p clip item, and
#   4. GStreamer's own `gst-launch-1.0 playbin` showing the same clip on the
#      same display with video-sink=ximagesink (the peer for 3).
# Usage: bench/media_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
work=$(mktemp -d /tmp/glimmora-media-bench-XXXXXX)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
cd "$work"

# Media of the comparison, made here: 1920x1080 pictures, a 20-second WAV
# melody, a 720p MPEG-4 clip as long as the measurement.
for i in 0 1 2; do
  gst-launch-1.0 -q videotestsrc num-buffers=1 pattern=$((i + 1)) \
    ! video/x-raw,width=1920,height=1080 ! pngenc ! filesink location=p$i.png
done
gst-launch-1.0 -q audiotestsrc num-buffers=$((20 * 44100 / 1024)) \
  ! audio/x-raw,rate=44100 ! wavenc ! filesink location=tune.wav
gst-launch-1.0 -q videotestsrc num-buffers=$(((seconds + 10) * 25)) pattern=ball \
  ! video/x-raw,width=1280,height=720,framerate=25/1 ! avenc_mpeg4 bitrate=2000000 \
  ! avimux ! filesink location=clip.avi

settings='SaverName = "CPU Bench"
Seconds = 5
Stretch = 1
EffectSpeed = 8
Loop = true
ExitMouseMove = false
ExitMouseButton = false
ExitKeyboard = false
ExitESC = true'
pictures='[[item]]
file = "p0.png"
[[item]]
file = "p1.png"
[[item]]
file = "p2.png"'
printf '%s\n%s\n' "$settings" "$pictures" > pictures.toml
printf '%s\n%s\n[[melody]]\nfile = "tune.wav"\n' "$settings" "$pictures" > music.toml
printf '%s\n[[item]]\nfile = "clip.avi"\nItemStretch = 2\n' "$settings" > clip.toml
for show in pictures music clip; do
  "$build/glimmora-pack" build "$show.toml" -o "$show" --engine "$build/glimmora" >/dev/null
done

# CPU seconds (user + system) of a process so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# Runs a command for $seconds after a 3-second warm-up; prints % of one core.
measure() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  local before
  before=$(cpu_seconds $pid)
  sleep "$seconds"
  local after
  after=$(cpu_seconds $pid)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  awk -v n="$name" -v a="$after" -v b="$before" -v s="$seconds" \
    'BEGIN { printf "%-28s %6.2f %% of one core\n", n, 100 * (a - b) / s }'
}

measure "pictures" ./pictures /s
measure "pictures + melody" ./music /s
measure "720p clip (glimmora)" ./clip /s
measure "720p clip (playbin)" gst-launch-1.0 -q playbin uri="file://$work/clip.avi" \
  video-sink=ximagesink audio-sink=fakesink
echo "music cost = (pictures + melody) - pictures; clip ratio = glimmora / playbin"
