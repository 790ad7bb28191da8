#!/usr/bin/env bash
# Time from an exit key (Escape, sent with xdotool) to the end of the player
# process, at the moments of a show where the GUI thread has most to do, on a
# 1920x1080 Xvfb display with a private PulseAudio server taking the sound,
# the run restricted as every show is (GLIMMORA_UNRESTRICTED unset):
#   photo-melody  a photo on the screen, a MIDI melody playing
#   transition    photos changing with the slowest effect speed, the melody playing
#   clip-start    a clip starting (the show's first item), one of seven kinds
#   clip-plays    the clip two to four seconds in
#   clip-ends     around the clip's end, where its pipeline is taken down
#   sigterm       SIGTERM instead of the key, while a clip plays
# RUNS runs each (default 10); the clip kinds take turns. Then STARTUP_RUNS
# runs (default 50) of a key sent at once, or up to 0.2 s, after the show's
# window is mapped: a run still going 3 s later lost its key.
# Prints each moment's times (ms), their median and maximum, and the lost keys.
# The time includes xdotool's own start (a few ms); the clips and photos are
# made by bench/clip_show.sh (ffmpeg, ImageMagick), once, into WORK_DIR.
# Usage: bench/key_to_exit.sh BUILD_DIR [RUNS] [STARTUP_RUNS] [WORK_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-10}
startup_runs=${3:-50}
here=$(dirname "$(realpath "$0")")
work=${4:-$(mktemp -d /tmp/glimmora-key-bench-XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
source "$here/show_session.sh"
startShowSession "$work" "$work/pulse.log"
trap 'kill $xvfb $pulse 2>/dev/null || true' EXIT
sleep 1

"$here/clip_show.sh" "$work/media" 8 >/dev/null
cd "$work/media"
clips=(clip-mpeg4.avi clip-wmv2.wmv clip-msmpeg4.asf clip-mpeg1.mpg clip-mpeg2.mpeg
  clip-h264-720p.mp4 clip-h264-1080p.mp4)

# A MIDI melody of two minutes: a piano note every quarter second.
"$here/midi_melody.sh" tune.mid

settings() {  # $1: seconds per item, $2: effect speed
  printf 'SaverName = "Key Bench"\nDisplayOrder = 0\nStretch = 1\nLoop = true\n'
  printf 'Seconds = %s\nEffectSpeed = %s\nEffect = [1, 5, 23, 65]\n' "$1" "$2"
  printf 'ExitMouseMove = false\nExitMouseButton = false\nExitKeyboard = true\nExitESC = true\n'
}
melody='[[melody]]
file = "tune.mid"'
{
  settings 30 10
  printf '[[item]]\nfile = "photo-1.jpg"\n%s\n' "$melody"
} >photo.toml
{
  settings 1 1
  for i in 1 2 3 4; do printf '[[item]]\nfile = "photo-%s.jpg"\n' "$i"; done
  printf '%s\n' "$melody"
} >transition.toml
for i in "${!clips[@]}"; do
  {
    settings 5 10
    printf '[[item]]\nfile = "%s"\nItemStretch = 1\n' "${clips[$i]}"
    printf '[[item]]\nfile = "photo-2.jpg"\n%s\n' "$melody"
  } >"clip$i.toml"
done
for show in photo transition $(seq -f 'clip%g' 0 $((${#clips[@]} - 1))); do
  "$build/glimmora-pack" build "$show.toml" -o "$show" --engine "$build/glimmora" >/dev/null
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A uniform random delay in [low, high] seconds.
pick() { awk -v l="$1" -v h="$2" -v r="$RANDOM" 'BEGIN { printf "%.3f", l + (h - l) * r / 32767 }'; }

# Returns once the show's window is mapped (polled every 5 ms: xdotool's
# own --sync looks only every half second), or the process PID has ended.
wait_mapped() {
  until xdotool search --onlyvisible --name '^Key Bench$' >/dev/null 2>&1; do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.005
  done
}

# One run: starts SAVER, waits for its window (or, with "launch", only DELAY
# s from the launch), waits DELAY s, sends the end (key or SIGTERM); prints
# the ms from the end's sending to the process's end, or "lost" when it still
# runs 3 s later; with "launch", "early:" before the result when the window
# was not yet mapped as the key went.
one_run() {
  local saver=$1 delay=$2 how=$3 from=${4:-window}
  "./$saver" /s 2>>"$work/player.err" &
  local pid=$!
  [ "$from" = window ] && wait_mapped $pid
  sleep "$delay"
  local early=""
  if [ "$from" = launch ] && ! xdotool search --onlyvisible --name '^Key Bench$' >/dev/null; then
    early="early:"
  fi
  local start
  start=$(now_ms)
  if [ "$how" = sigterm ]; then kill -TERM $pid; else xdotool key Escape; fi
  local waited=0
  while kill -0 $pid 2>/dev/null && [ $waited -lt 300 ]; do
    sleep 0.01
    waited=$((waited + 1))
  done
  if kill -0 $pid 2>/dev/null; then
    echo "${early}lost"
    kill -KILL $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    return
  fi
  local end
  end=$(now_ms)
  wait $pid 2>/dev/null || true
  echo "$early$((end - start))"
}

report() {  # $1: name, then the times
  local name=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v n="$name" '
    /lost/ { lost++; next }
    { t[++k] = $1 }
    END {
      printf "%-14s", n
      for (i = 1; i <= k; i++) printf " %d", t[i]
      if (k) printf "   median %d ms, max %d ms", t[int((k + 1) / 2)], t[k]
      printf ", lost %d\n", lost
    }'
}

moment() {  # $1: name, $2: saver (or "clip" for the kinds in turn), $3/$4: delay range, $5: key|sigterm
  local name=$1 saver=$2 low=$3 high=$4 how=${5:-key} times=()
  for ((r = 0; r < runs; r++)); do
    local show=$saver
    [ "$saver" = clip ] && show=clip$((r % ${#clips[@]}))
    times+=("$(one_run "$show" "$(pick "$low" "$high")" "$how")")
  done
  report "$name" "${times[@]}"
}

echo "key (or SIGTERM) to the end of the process, ms; $runs runs each"
moment photo-melody photo 2 3
moment transition transition 2 6
moment clip-start clip 0 0.4
moment clip-plays clip 2 4
moment clip-ends clip 7.7 8.3
moment sigterm clip 2 4 sigterm

# Start-up: half the keys 0-0.2 s after the window is mapped, half 0-1 s
# after the launch (those sent before the window was mapped go to no window
# of the player's and are counted apart).
lost=0 early=0 early_lost=0 times=()
for ((r = 0; r < startup_runs; r++)); do
  show=photo
  [ $((r % 4)) -ge 2 ] && show=clip$((r % ${#clips[@]}))
  if [ $((r % 2)) -eq 0 ]; then
    result=$(one_run "$show" "$(pick 0 0.2)" key window)
  else
    result=$(one_run "$show" "$(pick 0 1)" key launch)
  fi
  case $result in
    early:lost) early=$((early + 1)) early_lost=$((early_lost + 1)) ;;
    early:*) early=$((early + 1)) ;;
    lost) lost=$((lost + 1)) ;;
    *) times+=("$result") ;;
  esac
done
report startup "${times[@]}"
echo "start-up: $lost of $((startup_runs - early)) keys sent with the window mapped lost;" \
  "$early sent before it was mapped, $early_lost of them lost"
if [ -s "$work/player.err" ]; then
  echo "the player's stderr (each line once):"
  sort -u "$work/player.err"
fi
