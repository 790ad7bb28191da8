#!/bin/sh
# Times ffmpeg's xfade filter on one thread at 1920x1080, for comparison with the
# player's crossfade and ellipse reveal steps (bench_shape_effects).
#
#   bench/ffmpeg_xfade.sh [frames] [work-dir]
#
# Both inputs are made once as raw gbrap frames (xfade's native planar RGB with
# alpha), so the timed runs do no decoding or format conversion: they read raw
# frames, run xfade and throw the output away. A run that reads the same inputs
# without the filter is timed too and subtracted, leaving xfade's own time.
set -eu
frames=${1:-40}
dir=${2:-$(mktemp -d)}
size=1920x1080
rate=25
duration=$(awk "BEGIN { print $frames / $rate }")
a=$dir/xfade_a.gbrap
b=$dir/xfade_b.gbrap
if [ ! -s "$a" ] || [ ! -s "$b" ]; then
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=$rate:duration=$duration" \
        -pix_fmt gbrap -f rawvideo "$a"
    ffmpeg -v error -y -f lavfi -i "mandelbrot=size=$size:rate=$rate" -frames:v "$frames" \
        -pix_fmt gbrap -f rawvideo "$b"
fi
raw="-f rawvideo -pix_fmt gbrap -video_size $size -framerate $rate"

# CPU seconds (user + system, from -benchmark) of one ffmpeg run, best of three:
# CPU time rather than wall time, so other work on the machine does not count.
best_of_three() {
    best=""
    for _ in 1 2 3; do
        # shellcheck disable=SC2086
        line=$(ffmpeg -hide_banner -nostats -nostdin -benchmark -threads 1 -filter_complex_threads 1 \
            $raw -i "$a" $raw -i "$b" "$@" -f null - 2>&1 | grep 'bench: utime' | tail -1)
        t=$(echo "$line" | sed 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/' |
            awk '{ print $1 + $2 }')
        best=$(awk "BEGIN { if (\"$best\" == \"\" || $t < $best + 0) print $t; else print $best }")
    done
    echo "$best"
}

base=$(best_of_three -map 0:v -map 1:v -c:v rawvideo)
echo "read both inputs, no filter: $base CPU s for $frames frames"
for transition in fade circleopen; do
    # The whole output is the transition: offset 0, lasting the whole input.
    t=$(best_of_three -filter_complex \
        "[0:v][1:v]xfade=transition=$transition:duration=$duration:offset=0[v]" -map "[v]" \
        -c:v rawvideo)
    awk -v t="$t" -v b="$base" -v n="$frames" -v name="$transition" 'BEGIN {
        printf "xfade=transition=%s: %.3f CPU s for %d frames, %.2f ms per frame, %.2f ms per frame without reading the inputs\n",
            name, t, n, 1000 * t / n, 1000 * (t - b) / n }'
done
