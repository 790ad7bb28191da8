#!/usr/bin/env bash
# A long run of the demo show with all its media (melodies, item sounds, the
# clip, the animated GIF), sampling the process's resident memory, its
# anonymous share and its open file descriptors once a minute of show time.
#
#   virtual  glimmora-render plays MINUTES (default 480) of virtual time at
#            1920x1080, as fast as it can; a frame every virtual minute tells
#            which minute the show is at.
#   xvfb     the player plays the show full screen (/s) on a 1920x1080 Xvfb
#            for MINUTES (default 60) of real time, its sound going to a
#            private sound server with a sink that plays into nothing (when
#            pulseaudio is installed).
#
# Memory rises and falls by a screen buffer or two within a pass of the show
# (an animated GIF holds its base and frames only while it plays), so a sample
# a minute mostly says where in the pass it fell. Every sample (several a
# virtual minute, one a second in real time) is kept, and the figure to compare
# over the hours is the peak of each ten minutes: all of the show's moments
# fall into every such window.
#
# Use a Release build: a sanitizer changes the figures. Writes into OUT_DIR:
#   samples.tsv  every sample: show minute, resident KiB, anonymous KiB, descriptors
#   summary.txt  memory at minutes 1 and 10, the peaks of the ten-minute
#                windows, descriptors, files left in the run's folder
#   memory.png   the plot (when gnuplot is installed)
#   run.err      what the program printed
# Usage: bench/night_run.sh virtual|xvfb BUILD_DIR OUT_DIR [MINUTES]
set -euo pipefail
usage="usage: night_run.sh virtual|xvfb BUILD_DIR OUT_DIR [MINUTES]"
mode=${1:?$usage}
build=$(realpath "${2:?$usage}")
out=$(realpath -m "${3:?$usage}")
case $mode in
  virtual) minutes=${4:-480} ;;
  xvfb) minutes=${4:-60} ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
work=$(mktemp -d /tmp/glimmora-night-XXXXXX)
xvfb=
pid=
sound=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$sound" ] && kill "$sound" 2>/dev/null && wait "$sound" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$build/glimmora-pack" build "$here/../demo/demo.toml" -o "$work/saver" --engine "$build/glimmora" \
  >/dev/null
mkdir -m 700 "$work/runtime" "$work/config"
common_env=(XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
            DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 WAYLAND_DISPLAY=)

if [ "$mode" = virtual ]; then
  # One frame a virtual minute: its name is the show's virtual milliseconds.
  env "${common_env[@]}" QT_QPA_PLATFORM=offscreen "$build/glimmora-render" show "$work/saver" \
    --size 1920x1080 --seconds $((minutes * 60)) --fps 0.0166666667 --out "$work/frames" \
    >/dev/null 2>"$out/run.err" &
  pid=$!
  show_minute() {
    local newest
    newest=$(find "$work/frames" -name 'frame-*.png' -printf '%f\n' 2>/dev/null | sort -V | tail -1)
    [ -n "$newest" ] || { echo -1; return; }
    newest=${newest#frame-}
    echo $(( 10#${newest%.png} / 60000 ))
  }
else
  mkfifo "$work/displayfd"
  exec {displayfd}<>"$work/displayfd"
  Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 10 number <&"$displayfd"
  exec {displayfd}>&-
  if command -v pulseaudio >/dev/null; then
    # Any cookie will do for a server that lets every client in; having one
    # keeps the client library from saying it has none.
    head -c 256 /dev/urandom >"$work/cookie"
    common_env+=(PULSE_COOKIE="$work/cookie")
    env "${common_env[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
      -F /dev/null "--load=module-null-sink sink_name=silence" \
      "--load=module-native-protocol-unix auth-anonymous=1" >"$out/sound.log" 2>&1 &
    sound=$!
    for _ in $(seq 50); do
      env "${common_env[@]}" pactl info >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  env "${common_env[@]}" DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$work/saver" /s \
    >/dev/null 2>"$out/run.err" &
  pid=$!
  start=$(date +%s)
  show_minute() { echo $(( ($(date +%s) - start) / 60 )); }
fi

printf '# minute\tresident KiB\tanonymous KiB\tdescriptors\n' >"$out/samples.tsv"
last=-1
while kill -0 "$pid" 2>/dev/null; do
  minute=$(show_minute)
  if [ "$minute" -ge 0 ]; then
    status=$(cat "/proc/$pid/status" 2>/dev/null) || break
    fds=$(find "/proc/$pid/fd" -mindepth 1 2>/dev/null | wc -l) || break
    rss=$(awk '/^VmRSS/ { print $2 }' <<<"$status")
    anon=$(awk '/^RssAnon/ { print $2 }' <<<"$status")
    [ -n "$rss" ] || break
    printf '%d\t%d\t%d\t%d\n' "$minute" "$rss" "$anon" "$fds" >>"$out/samples.tsv"
    # Frames already counted are not needed: the disk stays nearly empty.
    if [ "$mode" = virtual ] && [ "$minute" -gt "$last" ]; then
      find "$work/frames" -name 'frame-*.png' -mmin +1 -delete 2>/dev/null || true
    fi
    last=$minute
  fi
  if [ "$mode" = xvfb ] && [ "$minute" -ge "$minutes" ]; then
    # SIGTERM ends a run as closing it would; its folder must be gone after.
    kill -TERM "$pid"
  fi
  # The renderer plays a virtual minute in well under a second.
  if [ "$mode" = virtual ]; then sleep 0.1; else sleep 1; fi
done
wait "$pid" && status=0 || status=$?
pid=

find "$work/runtime" -mindepth 1 -path "*/run-*" >"$out/left.txt" 2>/dev/null || true
left=$(wc -l <"$out/left.txt")
awk -v status="$status" -v left="$left" '
  /^#/ { next }
  {
    m = $1
    if (!(m in first)) { first[m] = $2; anon[m] = $3 }
    w = m < 10 ? 0 : int(m / 10)  # window 0: minutes 0-9; window k: 10k to 10k+9
    if ($2 > peak[w]) peak[w] = $2
    if (windows < w + 1) windows = w + 1
    if (m >= 10) { if (flo == "" || $4 < flo) flo = $4; if ($4 > fhi) fhi = $4 }
    if (m == 1 && f1 == "") f1 = $4
    fl = $4; lastm = m; n++
  }
  END {
    if (!(10 in first)) { print "the run ended before its tenth minute"; exit }
    printf "%d samples over minutes 0 to %d; exit status %d\n", n, lastm, status
    printf "resident memory at minute 1: %.1f MiB (anonymous %.1f MiB)\n", first[1] / 1024, anon[1] / 1024
    printf "resident memory at minute 10: %.1f MiB (anonymous %.1f MiB)\n", first[10] / 1024, anon[10] / 1024
    # Only whole windows: the last minutes, short of ten, are left out.
    whole = int((lastm + 1) / 10)
    base = peak[1]; lo = hi = base
    for (w = 1; w < whole; w++) { if (peak[w] < lo) lo = peak[w]; if (peak[w] > hi) hi = peak[w] }
    printf "peak of minutes 10-19: %.1f MiB; peaks of the %d whole ten-minute windows from minute 10 on: %.1f to %.1f MiB, %+.2f%% / %+.2f%% of the first\n", base / 1024, whole - 1, lo / 1024, hi / 1024, 100 * (lo - base) / base, 100 * (hi - base) / base
    printf "peak of minutes 0-9 (warm-up): %.1f MiB\n", peak[0] / 1024
    printf "descriptors from minute 10 on: %d to %d (minute 1: %d, last sample: %d)\n", flo, fhi, f1, fl
    printf "files left in the run folder after the end: %d\n", left
  }' "$out/samples.tsv" | tee "$out/summary.txt"

if command -v gnuplot >/dev/null; then
  title="resident memory, demo show at 1920x1080"
  [ "$mode" = virtual ] && title="$title, glimmora-render under the virtual clock"
  [ "$mode" = xvfb ] && title="$title, the player full screen on Xvfb"
  gnuplot <<EOF
set terminal png size 900,450
set output "$out/memory.png"
set title "$title"
set xlabel "minutes of the show"
set ylabel "MiB"
set yrange [0:*]
set grid
set key bottom right
plot "$out/samples.tsv" using 1:(\$2/1024) with points pt 7 ps 0.4 title "resident, every sample", \
     "$out/samples.tsv" using 1:(\$3/1024) with points pt 7 ps 0.4 title "anonymous, every sample"
EOF
fi
