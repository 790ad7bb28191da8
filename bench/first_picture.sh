#!/usr/bin/env bash
# Process start to the first picture on a 1920x1080 screen, for a 1,000-item
# saver (bench/thousand_item_show.sh: five 1600x1200 JPEGs, captions,
# eleven effects), the player started with /s on a private Xvfb.
# Usage: bench/first_picture.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
work=$(mktemp -d /tmp/glimmora-first-picture-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/thousand_item_show.sh" "$work"
"$build/glimmora-pack" build "$work/show.toml" -o "$work/saver" --engine "$build/glimmora"
ls -l "$work/saver" | awk '{ printf "saver: %.0f MB\n", $5 / 1e6 }'
"$build/glimmora-render" compose "$work/saver" --item 0 --size 1920x1080 -o "$work/first.png"
"$build/bench/bench_qt_first_picture" "$work/saver" "$work/first.png" "$runs"
