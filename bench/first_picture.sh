#!/usr/bin/env bash
# Process start to the first picture on a 1920x1080 screen, for a 1,000-item
# saver (the same package as show_run.sh: five 1600x1200 JPEGs, captions,
# eleven effects), the player started with /s on a private Xvfb.
# Usage: bench/first_picture.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
work=$(mktemp -d /tmp/glimmora-first-picture-XXXXXX)
trap 'rm -rf "$work"' EXIT
for i in 0 1 2 3 4; do
  convert -size 1600x1200 -seed $i plasma:fractal "$work/p$i.jpg"
done
{
  echo 'SaverName = "Thousand"'
  echo 'Seconds = 2'
  echo 'EffectSpeed = 8'
  echo 'BackColor1 = 0x00402010'
  echo 'BackColor2 = 0x00402010'
  echo 'Effect = [1, 23, 65, 69, 71, 77, 96, 101, 103, 115, 117]'
  for i in $(seq 0 999); do
    echo "[[item]]"
    echo "file = \"p$((i % 5)).jpg\""
    echo "CaptionText = \"Picture $i\""
  done
} > "$work/show.toml"
"$build/glimmora-pack" build "$work/show.toml" -o "$work/saver" --engine "$build/glimmora"
ls -l "$work/saver" | awk '{ printf "saver: %.0f MB\n", $5 / 1e6 }'
"$build/glimmora-render" compose "$work/saver" --item 0 --size 1920x1080 -o "$work/first.png"
"$build/bench/bench_qt_first_picture" "$work/saver" "$work/first.png" "$runs"
