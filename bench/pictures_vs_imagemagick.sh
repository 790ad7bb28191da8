#!/bin/sh
# Decoding a 6000 x 4000 JPEG and fitting it onto a screen: the player against
# ImageMagick's decode + resize (Triangle = bilinear) and against djpeg decoding
# the same file at 1/2 scale alone (the limit for JPEG decoding).
#
#   bench/pictures_vs_imagemagick.sh [build folder, default build]
#
# Needs ImageMagick's convert, djpeg and the bench_pictures_compose program.
set -eu
build=${1:-build}
program=$build/bench/bench_pictures_compose
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jpeg=$work/photo.jpg

# A photo-like picture: smooth fractal shapes with fine grain, at quality 90.
convert -size 1500x1000 -seed 7 plasma:fractal -resize '6000x4000!' \
    -attenuate 0.4 +noise Gaussian -quality 90 "$jpeg"

# Median wall time in milliseconds of a command run several times.
median_ms() {
    python3 - "$@" <<'PY'
import subprocess, sys, time, statistics
runs = []
for _ in range(7):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    runs.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(runs):.1f}")
PY
}

magick=$(median_ms convert "$jpeg" -filter Triangle -resize 1920x1080 null:)
magick1=$(MAGICK_THREAD_LIMIT=1 median_ms convert "$jpeg" -filter Triangle -resize 1920x1080 null:)
magick4k=$(median_ms convert "$jpeg" -filter Triangle -resize 3840x2160 null:)
djpeg=$(median_ms djpeg -scale 1/2 -outfile /dev/null "$jpeg")
djpeg1=$(median_ms djpeg -outfile /dev/null "$jpeg")

GLIMMORA_BENCH_JPEG=$jpeg "$program" --benchmark_min_time=3 --benchmark_format=json \
    > "$work/ours.json"
python3 - "$work/ours.json" "$magick" "$magick1" "$magick4k" "$djpeg" "$djpeg1" <<'PY'
import json, sys
results = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
magick, magick1, magick4k, djpeg, djpeg1 = map(float, sys.argv[2:])
hd = results["BM_DecodeComposeOnto1920x1080/real_time"]
uhd = results["BM_DecodeComposeOnto3840x2160/real_time"]
decode = results["BM_DecodeOnlyFor1920x1080/real_time"]["real_time"]
print(f"ImageMagick decode + resize to 1920x1080: {magick:.1f} ms ({magick1:.1f} ms on one thread)")
print(f"ImageMagick decode + resize to 3840x2160: {magick4k:.1f} ms")
print(f"djpeg -scale 1/2: {djpeg:.1f} ms; djpeg at full size: {djpeg1:.1f} ms")
print(f"ours, decode only (1/2 scale): {decode:.1f} ms")
print(f"ours, decode + compose onto 1920x1080: {hd['real_time']:.1f} ms, "
      f"fresh buffers in steady state: {int(hd['fresh_buffers'])}")
print(f"ours, decode + compose onto 3840x2160: {uhd['real_time']:.1f} ms, "
      f"fresh buffers in steady state: {int(uhd['fresh_buffers'])}")
print(f"ratio ImageMagick / ours at 1920x1080: {magick / hd['real_time']:.1f}x "
      f"(one thread: {magick1 / hd['real_time']:.1f}x)")
print(f"ratio ImageMagick / ours at 3840x2160: {magick4k / uhd['real_time']:.1f}x")
print(f"ratio ours (decode + compose) / djpeg -scale 1/2: {hd['real_time'] / djpeg:.2f}")
print(f"ratio ours at 3840x2160 / djpeg at full size: {uhd['real_time'] / djpeg1:.2f}")
PY
