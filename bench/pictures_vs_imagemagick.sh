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

# A photo-like picture: smooth fractal shapes with fine grain, at quality 90 with
# the chroma subsampling (4:2:0) of camera JPEGs.
convert -size 1500x1000 -seed 7 plasma:fractal -resize '6000x4000!' \
    -attenuate 0.3 +noise Gaussian -sampling-factor 4:2:0 -quality 90 "$jpeg"
ls -l "$jpeg" | awk '{ printf "test JPEG: 6000x4000, %d bytes, %.2f bits per pixel\n", $5, $5 * 8 / 24e6 }'

# Median wall time and median CPU time (user + system, all threads) in
# milliseconds of a command run several times. On a busy machine the CPU times
# are the fairer comparison; both are printed.
median_ms() {
    python3 - "$@" <<'PY'
import os, resource, subprocess, sys, time, statistics
walls, cpus = [], []
for _ in range(5):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    walls.append((time.perf_counter() - start) * 1000)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000)
print(f"{statistics.median(walls):.1f}/{statistics.median(cpus):.1f}")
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
magick, magick1, magick4k, djpeg, djpeg1 = (tuple(map(float, a.split("/"))) for a in sys.argv[2:])
hd = results["BM_DecodeComposeOnto1920x1080/real_time"]
uhd = results["BM_DecodeComposeOnto3840x2160/real_time"]
decode = results["BM_DecodeOnlyFor1920x1080/real_time"]
ours = lambda b: (b["real_time"], b["cpu_time"])
def line(label, wall_cpu):
    print(f"{label}: {wall_cpu[0]:.1f} ms wall, {wall_cpu[1]:.1f} ms CPU")
def ratio(label, a, b):
    print(f"{label}: {a[0] / b[0]:.2f} wall, {a[1] / b[1]:.2f} CPU")
line("ImageMagick decode + resize to 1920x1080", magick)
line("ImageMagick decode + resize to 1920x1080, one thread", magick1)
line("ImageMagick decode + resize to 3840x2160", magick4k)
line("djpeg -scale 1/2", djpeg)
line("djpeg at full size", djpeg1)
line("ours, decode only at 1/2", ours(decode))
line("ours, decode + compose onto 1920x1080", ours(hd))
line("ours, decode + compose onto 3840x2160", ours(uhd))
print(f"fresh buffers in steady state: {int(hd['fresh_buffers'])} (1920x1080), "
      f"{int(uhd['fresh_buffers'])} (3840x2160)")
ratio("ImageMagick / ours at 1920x1080", magick, ours(hd))
ratio("ImageMagick one thread / ours at 1920x1080", magick1, ours(hd))
ratio("ImageMagick / ours at 3840x2160", magick4k, ours(uhd))
ratio("ours decode + compose / djpeg -scale 1/2", ours(hd), djpeg)
ratio("ours at 3840x2160 / djpeg at full size", ours(uhd), djpeg1)
PY
