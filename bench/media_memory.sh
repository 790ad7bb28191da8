#!/usr/bin/env bash
# Two measures of the memory the media take.
#
# bench/media_memory.sh BUILD_DIR [MINUTES]: resident memory of
# `glimmora-render show` over MINUTES (default 30) of virtual time of the
# demo show (pictures, an animated GIF, a clip, an enter sound and a looping
# MIDI melody), sampled every half second of real time. The first tenth is
# the warm-up (pools and GStreamer filling up); the largest figure of the
# second and of the last tenth should match (memory flat).
#
# bench/media_memory.sh --show BUILD_DIR [SECONDS] [RUNS]: resident memory
# (and its anonymous part) of the demo show itself, full screen on a
# 1920x1080 Xvfb with a private PulseAudio server taking its sound, restricted
# as every show is, SECONDS (default 60) after its start; RUNS runs (default 3).
set -euo pipefail
if [ "${1:-}" = --show ]; then
  build=$(realpath "${2:-build}")
  seconds=${3:-60}
  runs=${4:-3}
  work=$(mktemp -d /tmp/glimmora-show-memory-XXXXXX)
  demo=$(dirname "$(realpath "$0")")/../demo
  "$build/glimmora-pack" build "$demo/demo.toml" -o "$work/saver" --engine "$build/glimmora" \
    >/dev/null
  source "$(dirname "$(realpath "$0")")/show_session.sh"
  startShowSession "$work"
  trap 'kill $xvfb $pulse 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
  for ((r = 1; r <= runs; r++)); do
    "$work/saver" /s >/dev/null 2>>"$work/player.err" &
    player=$!
    sleep "$seconds"
    awk -v r="$r" -v s="$seconds" '/^VmRSS/ { rss = $2 } /^RssAnon/ { anon = $2 }
      END { printf "run %d: resident at %d s %.1f MiB, anonymous %.1f MiB\n", r, s, rss / 1024, anon / 1024 }' \
      "/proc/$player/status"
    kill -TERM $player
    wait $player 2>/dev/null || true
  done
  [ -s "$work/player.err" ] && { echo "the player's stderr:"; sort -u "$work/player.err"; }
  exit 0
fi
build=$(realpath "${1:-build}")
minutes=${2:-30}
work=$(mktemp -d /tmp/glimmora-media-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
demo=$(dirname "$(realpath "$0")")/../demo
"$build/glimmora-pack" build "$demo/demo.toml" -o "$work/saver" --engine "$build/glimmora" >/dev/null
# --fps 1 keeps the frames written to one a second: the run measures the
# show's memory, not the disk.
QT_QPA_PLATFORM=offscreen "$build/glimmora-render" show "$work/saver" --size 1920x1080 \
  --seconds $((minutes * 60)) --fps 1 --out "$work/frames" >/dev/null 2>&1 &
pid=$!
samples=()
while kill -0 $pid 2>/dev/null; do
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$rss")
  # Older frames are not needed: keep the disk use small on long runs.
  find "$work/frames" -name 'frame-*.png' -mmin +1 -delete 2>/dev/null || true
  sleep 0.5
done
wait $pid
n=${#samples[@]}
tenth=$(( n / 10 > 0 ? n / 10 : 1 ))
printf '%s\n' "${samples[@]:0:$tenth}" | sort -n | tail -1 | awk '{ printf "warm-up:      peak %d KiB\n", $1 }'
printf '%s\n' "${samples[@]:$tenth:$tenth}" | sort -n | tail -1 | awk '{ printf "second tenth: peak %d KiB\n", $1 }'
printf '%s\n' "${samples[@]: -$tenth}" | sort -n | tail -1 | awk '{ printf "last tenth:   peak %d KiB\n", $1 }'
echo "$n samples; audio events: $(wc -l < "$work/frames/audio.log")"
