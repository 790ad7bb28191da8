#!/usr/bin/env bash
# Builds a 1,000-item saver from generated pictures and runs bench_qt_show_run on it:
# start-to-first-picture time and resident memory over a 30-minute virtual show.
# Usage: bench/show_run.sh BUILD_DIR [MINUTES]
set -euo pipefail
build=${1:-build}
minutes=${2:-30}
work=$(mktemp -d /tmp/glimmora-show-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
for i in 0 1 2 3 4; do
  convert -size 1600x1200 -seed $i plasma:fractal "$work/p$i.jpg"
done
{
  echo 'SaverName = "Thousand"'
  echo 'Seconds = 2'
  echo 'EffectSpeed = 8'
  echo 'Effect = [1, 23, 65, 69, 71, 77, 96, 101, 103, 115, 117]'
  for i in $(seq 0 999); do
    echo "[[item]]"
    echo "file = \"p$((i % 5)).jpg\""
    echo "CaptionText = \"Picture $i\""
  done
} > "$work/show.toml"
"$build/glimmora-pack" build "$work/show.toml" -o "$work/saver" --engine "$build/glimmora"
/usr/bin/time -f "process: %e s wall, peak %M KiB" "$build/bench/bench_qt_show_run" "$work/saver" "$minutes"
