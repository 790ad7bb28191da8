#!/usr/bin/env bash
# Writes the 1,000-item show the start-up and running-show benchmarks use into
# DIR: five generated 1600x1200 JPEGs, each item captioned, a plain backdrop and
# eleven effects, as DIR/show.toml for glimmora-pack.
# Usage: bench/thousand_item_show.sh DIR
set -euo pipefail
dir=$1
for i in 0 1 2 3 4; do
  convert -size 1600x1200 -seed $i plasma:fractal "$dir/p$i.jpg"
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
} > "$dir/show.toml"
