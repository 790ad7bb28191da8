#!/usr/bin/env bash
# A long run of the demo show with all its media (melodies, item sounds, the
# clip, the animated GIF), sampling the process's resident memory, its
# anonymous share and its open file descriptors once a minute of show time.
#
#   virtual  glimmora-render plays MINUTES (default 480) of virtual time at
#            1920x1080, as fast as it can; a frame every virtual minute tells
#            which minute the show is at.
#   xvfb     the player plays the show full screen (/s) on a 1920x1080 Xvfb
#            for MINUTES (default 60) of real time.
#
# Use a Release build: a sanitizer changes the figures. Writes into OUT_DIR:
#   samples.tsv  show minute, resident KiB, anonymous KiB, descriptors
#   summary.txt  the figure at 10 minutes, the spread after it, descriptors,
#                files left in the run's folder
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
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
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
  if [ "$minute" -gt "$last" ]; then
    status=$(cat "/proc/$pid/status" 2>/dev/null) || break
    fds=$(find "/proc/$pid/fd" -mindepth 1 2>/dev/null | wc -l) || break
    rss=$(awk '/^VmRSS/ { print $2 }' <<<"$status")
    anon=$(awk '/^RssAnon/ { print $2 }' <<<"$status")
    [ -n "$rss" ] || break
    printf '%d\t%d\t%d\t%d\n' "$minute" "$rss" "$anon" "$fds" >>"$out/samples.tsv"
    last=$minute
    # Frames already counted are not needed: the disk stays nearly empty.
    [ "$mode" = virtual ] && find "$work/frames" -name 'frame-*.png' -mmin +1 -delete 2>/dev/null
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
  { m[n] = $1; r[n] = $2; a[n] = $3; f[n] = $4; n++ }
  END {
    for (i = 0; i < n; i++) if (m[i] >= 10) { base = i; break }
    if (base == "") { print "the run ended before its tenth minute"; exit }
    lo = hi = r[base]; flo = fhi = f[base]
    for (i = base; i < n; i++) {
      if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i]
      if (f[i] < flo) flo = f[i]; if (f[i] > fhi) fhi = f[i]
    }
    printf "minutes sampled: %d (0 to %d); exit status %d\n", n, m[n - 1], status
    printf "resident memory at minute 1: %.1f MiB (anonymous %.1f MiB)\n", r[1] / 1024, a[1] / 1024
    printf "resident memory at minute %d: %.1f MiB (anonymous %.1f MiB)\n", m[base], r[base] / 1024, a[base] / 1024
    printf "from minute %d on: lowest %.1f MiB, highest %.1f MiB, %+.2f%% / %+.2f%% of minute %d\n", m[base], lo / 1024, hi / 1024, 100 * (lo - r[base]) / r[base], 100 * (hi - r[base]) / r[base], m[base]
    printf "last sample (minute %d): %.1f MiB, %+.2f%% of minute %d\n", m[n - 1], r[n - 1] / 1024, 100 * (r[n - 1] - r[base]) / r[base], m[base]
    printf "descriptors from minute %d on: %d to %d (minute 1: %d, last: %d)\n", m[base], flo, fhi, f[1], f[n - 1]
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
plot "$out/samples.tsv" using 1:(\$2/1024) with lines lw 2 title "resident", \
     "$out/samples.tsv" using 1:(\$3/1024) with lines title "anonymous"
EOF
fi
