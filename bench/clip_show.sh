#!/usr/bin/env bash
# Writes a show of clips into DIR: seven clips with a sound track each (AVI,
# WMV, ASF, MPEG-1 and MPEG-2 program streams, H.264 at 720p and 1080p), four
# photos between them and DIR/show.toml, the manifest of a saver that plays
# them in order, looping. One pass lasts about 70 s.
# Usage: bench/clip_show.sh DIR [CLIP_SECONDS]
set -euo pipefail
dir=${1:?usage: clip_show.sh DIR [CLIP_SECONDS]}
seconds=${2:-6}
mkdir -p "$dir"
cd "$dir"

# name, size, encoder options; the source is a moving test picture and a tone.
clip() {
  local out=$1 size=$2 freq=$3
  shift 3
  [ -s "$out" ] && return
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=$size:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=$freq:sample_rate=44100:duration=$seconds" "$@" "$out"
}
clip clip-mpeg4.avi 640x480 330 -c:v mpeg4 -q:v 4 -c:a libmp3lame -b:a 128k
clip clip-wmv2.wmv 640x480 392 -c:v wmv2 -b:v 1500k -c:a wmav2 -b:a 128k
clip clip-msmpeg4.asf 640x480 440 -c:v msmpeg4 -b:v 1500k -c:a wmav2 -b:a 128k -f asf
clip clip-mpeg1.mpg 640x480 494 -c:v mpeg1video -b:v 2000k -c:a mp2 -b:a 192k -f mpeg
clip clip-mpeg2.mpeg 720x576 523 -c:v mpeg2video -b:v 4000k -c:a mp2 -b:a 192k -f vob
clip clip-h264-720p.mp4 1280x720 587 -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -b:a 128k
clip clip-h264-1080p.mp4 1920x1080 659 -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -b:a 128k

# Photos: ImageMagick's plasma fractal, a different seed each.
for i in 1 2 3 4; do
  [ -s "photo-$i.jpg" ] && continue
  convert -seed "$i" -size 1600x1067 plasma:fractal -blur 0x2 -quality 88 "photo-$i.jpg"
done

cat >show.toml <<'EOF'
SaverName = "Clip Memory Bench"
Seconds = 5
DisplayOrder = 0
Stretch = 1
EffectSpeed = 6
Loop = true
Effect = [1, 5, 23, 65]

[[item]]
file = "photo-1.jpg"
[[item]]
file = "clip-mpeg4.avi"
[[item]]
file = "clip-wmv2.wmv"
[[item]]
file = "photo-2.jpg"
[[item]]
file = "clip-msmpeg4.asf"
[[item]]
file = "clip-mpeg1.mpg"
[[item]]
file = "photo-3.jpg"
[[item]]
file = "clip-mpeg2.mpeg"
[[item]]
file = "clip-h264-720p.mp4"
[[item]]
file = "photo-4.jpg"
[[item]]
file = "clip-h264-1080p.mp4"
EOF
