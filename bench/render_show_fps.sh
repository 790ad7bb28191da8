#!/bin/sh
# glimmora-render show of the demo at 1920x1080: frames per second of wall time
# for PNG output (a frame per change of the screen, and at 25 fps) and for
# --video MP4 and WebM at 25 fps, each against real time (25 fps); also the
# frames per second of one core (CPU time of all threads), the target for the
# video being at least real time on one core.
#
#   bench/render_show_fps.sh [build folder, default build] [seconds of show, default 20]
set -eu
build=${1:-build}
seconds=${2:-20}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/glimmora-pack" build "$here/../demo/demo.toml" -o "$work/demo" --engine "$build/glimmora" > /dev/null

run() {
    label=$1
    shift
    python3 - "$label" "$@" <<'PY'
import resource, subprocess, sys, time
label, command = sys.argv[1], sys.argv[2:]
before = resource.getrusage(resource.RUSAGE_CHILDREN)
start = time.perf_counter()
out = subprocess.run(command, check=True, capture_output=True, text=True,
                     env={"QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"}).stdout
wall = time.perf_counter() - start
after = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
frames = int(out.split()[0])
print(f"{label:<22} {frames:6d} frames {wall:7.2f} s wall {frames / wall:7.1f} fps "
      f"({frames / wall / 25:5.2f}x real time)  {frames / cpu:7.1f} fps per core")
PY
}
echo "glimmora-render show, demo, 1920x1080, $seconds s of show"
run "PNG, every change" "$build/glimmora-render" show "$work/demo" --size 1920x1080 --seconds "$seconds" --out "$work/changes"
run "PNG, 25 fps" "$build/glimmora-render" show "$work/demo" --size 1920x1080 --seconds "$seconds" --fps 25 --out "$work/fixed"
run "video MP4, 25 fps" "$build/glimmora-render" show "$work/demo" --size 1920x1080 --seconds "$seconds" --video "$work/show.mp4"
run "video WebM, 25 fps" "$build/glimmora-render" show "$work/demo" --size 1920x1080 --seconds "$seconds" --video "$work/show.webm"
