#!/usr/bin/env bash
# CPU used by the player on a 1920x1080 Xvfb display over SECONDS (default 60)
# of a full-screen show, in % of one core (user + system time from /proc),
# with a private PulseAudio server taking the sound, the run restricted as
# every show is:
#   1. one photo held (no transition), 2. the same with a looping MIDI melody
#      (the melody's cost is the difference), 3. one 720p H.264 clip item at
#      its own size, and
#   4. GStreamer's own `gst-launch-1.0 playbin` showing the same clip on the
#      same display with video-sink=ximagesink (the peer for 3).
# Usage: bench/media_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d /tmp/glimmora-media-bench-XXXXXX)
source "$here/show_session.sh"
startShowSession "$work"
trap 'kill $xvfb $pulse 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
cd "$work"

# Media of the comparison, made here: a 1920x1080 picture, a MIDI melody of
# two minutes (a piano note every quarter second), a 720p H.264 clip as long
# as the measurement.
gst-launch-1.0 -q videotestsrc num-buffers=1 pattern=smpte \
  ! video/x-raw,width=1920,height=1080 ! pngenc ! filesink location=p0.png
"$here/midi_melody.sh" tune.mid
gst-launch-1.0 -q videotestsrc num-buffers=$(((seconds + 10) * 25)) pattern=ball \
  ! video/x-raw,width=1280,height=720,framerate=25/1 ! x264enc speed-preset=veryfast \
  bitrate=3000 ! video/x-h264,profile=high ! h264parse ! mp4mux ! filesink location=clip.mp4

settings='SaverName = "CPU Bench"
Seconds = 3600
Stretch = 1
EffectSpeed = 8
Loop = true
ExitMouseMove = false
ExitMouseButton = false
ExitKeyboard = false
ExitESC = true'
printf '%s\n[[item]]\nfile = "p0.png"\n' "$settings" >photo.toml
printf '%s\n[[item]]\nfile = "p0.png"\n[[melody]]\nfile = "tune.mid"\n' "$settings" >music.toml
printf '%s\n[[item]]\nfile = "clip.mp4"\nItemStretch = 2\n' "$settings" >clip.toml
for show in photo music clip; do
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
    'BEGIN { printf "%-30s %6.2f %% of one core\n", n, 100 * (a - b) / s }'
}

measure "photo" ./photo /s
measure "photo + MIDI melody" ./music /s
measure "720p H.264 clip (glimmora)" ./clip /s
measure "720p H.264 clip (playbin)" gst-launch-1.0 -q playbin uri="file://$work/clip.mp4" \
  video-sink=ximagesink audio-sink=fakesink
echo "melody cost = (photo + MIDI melody) - photo; clip ratio = glimmora / playbin"
