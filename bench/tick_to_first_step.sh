#!/bin/sh
# Tick -> first transition step on screen for 24 MP JPEG items, in sequential
# and random order, decoding at the tick against decoding ahead.
#
#   bench/tick_to_first_step.sh [build folder, default build]
set -eu
build=${1:-build}
program=$build/bench/bench_tick_to_first_step
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Four photo-like 6000 x 4000 pictures, quality 90, 4:2:0 like camera JPEGs.
manifest=$work/show.toml
printf 'SaverName = "Ticks"\nSeconds = 1\nEffectSpeed = 10\nEffect = [115]\n' > "$manifest"
for seed in 1 2 3 4; do
    convert -size 1500x1000 -seed $seed plasma:fractal -resize '6000x4000!' \
        -attenuate 0.3 +noise Gaussian -sampling-factor 4:2:0 -quality 90 "$work/photo$seed.jpg"
    printf '[[item]]\nfile = "photo%d.jpg"\n' $seed >> "$manifest"
done
"$build/glimmora-pack" build "$manifest" -o "$work/saver" --engine "$build/glimmora" > /dev/null
"$program" "$work/saver" --ticks 8
