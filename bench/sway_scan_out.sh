#!/bin/sh
# sway's stale frames after direct scan-out without the player: a minimal Qt
# client (bench/sway_scan_out/stale_client.cpp) full screen on three outputs,
# HEADLESS-1 photographed every 0.2 s (bench/sway_scan_out/check.py). Runs
# sway's default, -D noscanout, and the third output at scale 1 and 2 instead
# of 1.5. See docs/sway-scan-out.md. Needs root (sway runs as the tests'
# ordinary user, which must exist: any sway test makes it), sway, grim, Qt 6.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
c++ -std=c++20 -O1 -fPIC "$here/sway_scan_out/stale_client.cpp" -o "$work/stale_client" \
    $(pkg-config --cflags --libs Qt6Widgets)
python3 "$here/sway_scan_out/check.py" "$work/stale_client"
python3 "$here/sway_scan_out/check.py" "$work/stale_client" -D noscanout
SCALE3=1 python3 "$here/sway_scan_out/check.py" "$work/stale_client"
SCALE3=2 python3 "$here/sway_scan_out/check.py" "$work/stale_client"
