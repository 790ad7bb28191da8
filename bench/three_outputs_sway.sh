#!/bin/sh
# Twenty runs of the show on three outputs of a private headless sway
# (1920x1080 at scale 1, 2560x1440 at scale 2, 1280x720 at scale 1.5), each
# watched through screenshots for twenty seconds: the transitions each output
# showed and the longest against its plan; "HELD" marks a transition that
# stood still (longer than twice its plan plus a round of screenshots) or an
# output that never showed a picture. Exit status 1 when any was held.
# sway runs without direct scan-out, whose fallback in sway 1.7 to 1.9 shows
# stale frames when screenshots are taken (docs/sway-scan-out.md);
# SCAN_OUT=1 keeps it.
#
#   bench/three_outputs_sway.sh [build folder, default build] [runs, default 20]
#
# Needs sway and grim (sway runs as an ordinary user it makes when run as root).
set -eu
build=${1:-build}
runs=${2:-20}
if [ "${SCAN_OUT:-0}" = 1 ]; then
    exec "$build/bench/bench_qt_three_outputs_sway" --scan-out "$build" "$runs" 20
fi
exec "$build/bench/bench_qt_three_outputs_sway" "$build" "$runs" 20
