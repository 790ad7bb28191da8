#!/usr/bin/env bash
# Resident memory of the player over a long full-screen run of a show of
# clips (bench/clip_show.sh: seven clips with sound and four photos, about
# 70 s a pass) on a 1280x720 Xvfb, sampled every SAMPLE seconds (default 60)
# for MINUTES (default 60). Use a Release build: a sanitizer changes the
# figures. Writes into OUT_DIR:
#   rss.tsv     seconds since start, resident memory in KiB
#   passes.tsv  each pass: when, the memory at its first clip, the peak
#   table.md    both as tables, and the spread after the first pass
#   rss.png     the plot (when gnuplot is installed)
#   player.err  what the player printed
# Usage: bench/show_memory_hour.sh BUILD_DIR OUT_DIR [MINUTES] [SAMPLE]
set -euo pipefail
build=$(realpath "${1:?usage: show_memory_hour.sh BUILD_DIR OUT_DIR [MINUTES] [SAMPLE]}")
out=$(realpath -m "${2:?usage: show_memory_hour.sh BUILD_DIR OUT_DIR [MINUTES] [SAMPLE]}")
minutes=${3:-60}
sample=${4:-60}
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
work=$(mktemp -d /tmp/glimmora-memory-hour-XXXXXX)
xvfb=
player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null && wait "$player" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$here/clip_show.sh" "$work/show" >/dev/null
"$build/glimmora-pack" build "$work/show/show.toml" -o "$work/saver" --engine "$build/glimmora" \
  >/dev/null

# Xvfb picks a free display and writes its number on the descriptor given.
mkfifo "$work/displayfd"
exec {displayfd}<>"$work/displayfd"
Xvfb -displayfd "$displayfd" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&"$displayfd"
exec {displayfd}>&-
mkdir -m 700 "$work/runtime" "$work/config"
env DISPLAY=":$number" QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= XDG_RUNTIME_DIR="$work/runtime" \
  XDG_CONFIG_HOME="$work/config" DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 \
  "$work/saver" /s >/dev/null 2>"$out/player.err" &
player=$!

# Resident memory depends on what plays at the moment (a 1080p clip holds
# far more than a photo), so besides the sample every SAMPLE seconds each pass
# is measured at the same point, when its first clip (the AVI) starts: the
# clip's file then appears in the run's folder. The peak of each pass is kept too.
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$player/status" 2>/dev/null || true; }
start=$(date +%s)
end=$((start + minutes * 60))
printf '# seconds\tKiB\n' >"$out/rss.tsv"
printf '# pass\tseconds\tKiB at its first clip\tpeak KiB of the pass before\n' >"$out/passes.tsv"
next=$start
pass=0
peak=0
clipWasThere=false
while :; do
  now=$(date +%s)
  [ "$now" -gt "$end" ] && break
  kib=$(rss)
  [ -z "$kib" ] && { echo "the player ended early" >&2; exit 1; }
  [ "$kib" -gt "$peak" ] && peak=$kib
  if [ "$now" -ge "$next" ]; then
    printf '%d\t%d\n' $((now - start)) "$kib" >>"$out/rss.tsv"
    next=$((next + sample))
  fi
  if compgen -G "$work/runtime/glimmora-*/run-*/SSIMG.avi" >/dev/null; then
    if ! $clipWasThere; then
      pass=$((pass + 1))
      printf '%d\t%d\t%d\t%d\n' "$pass" $((now - start)) "$kib" "$peak" >>"$out/passes.tsv"
      peak=$kib
    fi
    clipWasThere=true
  else
    clipWasThere=false
  fi
  sleep 1
done

# The first pass fills the pools and GStreamer's caches; from the second pass
# on, the peak of each pass should stay within 2%. The memory at a pass's
# first clip is noisier: the clip before it may or may not have let go yet.
awk '
  /^#/ { next }
  FILENAME ~ /passes/ { p[np++] = $0; next }
  { r[nr++] = $0 }
  function spread(label, base, lo, hi) {
    printf "From pass 2 on, %s: first %.1f MiB, lowest %.1f MiB, highest %.1f MiB, spread %.2f%% of the first.\n", label, base / 1024, lo / 1024, hi / 1024, 100 * (hi - lo) / base
  }
  END {
    print "| pass | at (m:s) | at its first clip | peak of the pass |"
    print "|---|---|---|---|"
    for (i = 0; i < np; i++) {
      split(p[i], f, "\t"); split(p[i + 1], g, "\t")
      printf "| %d | %d:%02d | %.1f MiB | %s |\n", f[1], f[2] / 60, f[2] % 60, f[3] / 1024, (i + 1 < np) ? sprintf("%.1f MiB", g[4] / 1024) : "-"
      if (f[1] >= 2) { if (!b1) b1 = f[3]; if (!l1 || f[3] < l1) l1 = f[3]; if (f[3] > h1) h1 = f[3] }
      if (f[1] >= 2 && i + 1 < np) { if (!b2) b2 = g[4]; if (!l2 || g[4] < l2) l2 = g[4]; if (g[4] > h2) h2 = g[4] }
    }
    print ""
    spread("peak of each pass", b2, l2, h2)
    spread("at its first clip", b1, l1, h1)
    print ""
    print "| time (m:s) | resident memory |"
    print "|---|---|"
    for (i = 0; i < nr; i++) { split(r[i], f, "\t"); printf "| %d:%02d | %.1f MiB |\n", f[1] / 60, f[1] % 60, f[2] / 1024 }
  }' "$out/passes.tsv" "$out/rss.tsv" >"$out/table.md"
grep '^From pass' "$out/table.md"

if command -v gnuplot >/dev/null; then
  gnuplot <<EOF
set terminal png size 900,450
set output "$out/rss.png"
set title "Player resident memory, clip show full screen on a 1280x720 Xvfb"
set xlabel "minutes"
set ylabel "MiB"
set yrange [0:*]
set grid
plot "$out/rss.tsv" using (\$1/60):(\$2/1024) with linespoints title "every sample", \\
     "$out/passes.tsv" every ::1 using (\$2/60):(\$4/1024) with linespoints title "peak of the pass before"
EOF
fi
