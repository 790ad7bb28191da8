#!/usr/bin/env bash
# Makes the demo's media, all our own and CC0: a short MIDI melody written
# byte by byte, a chime for the enter sound and a clip from GStreamer's test
# sources, and an animated GIF drawn with ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

# tune.mid: format 0, 96 ticks per quarter note at 120 beats a minute, a
# celesta playing sixteen quarter notes (eight seconds).
notes=(60 64 67 72 71 67 64 62 60 62 64 67 65 64 62 60)
track=""
track+='\x00\xC0\x08'  # program: celesta
for n in "${notes[@]}"; do
  hex=$(printf '%02X' "$n")
  track+="\\x00\\x90\\x${hex}\\x50\\x60\\x80\\x${hex}\\x00"
done
track+='\x00\xFF\x2F\x00'  # end of track
length=$(printf "$track" | wc -c)
{
  printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60'
  printf 'MTrk'
  printf "\\x$(printf '%02X' $((length >> 24 & 255)))\\x$(printf '%02X' $((length >> 16 & 255)))"
  printf "\\x$(printf '%02X' $((length >> 8 & 255)))\\x$(printf '%02X' $((length & 255)))"
  printf "$track"
} > tune.mid

# chime.wav: 0.4 s of an 880 Hz sine, quieter than full scale.
gst-launch-1.0 -q audiotestsrc num-buffers=18 freq=880 volume=0.3 \
  ! audio/x-raw,rate=44100,channels=1 ! wavenc ! filesink location=chime.wav

# bounce.avi: four seconds of the bouncing-ball test pattern, 320 x 240, MPEG-4.
gst-launch-1.0 -q videotestsrc num-buffers=100 pattern=ball \
  ! video/x-raw,width=320,height=240,framerate=25/1 ! avenc_mpeg4 bitrate=200000 \
  ! avimux ! filesink location=bounce.avi

# orbit.gif: a gold dot circling on navy, twelve frames of 80 ms, looping.
frames=()
for i in $(seq 0 11); do
  x=$(awk -v i="$i" 'BEGIN { printf "%d", 100 + 60 * cos(i * 3.14159265 / 6) }')
  y=$(awk -v i="$i" 'BEGIN { printf "%d", 75 + 45 * sin(i * 3.14159265 / 6) }')
  convert -size 200x150 xc:navy -fill gold -draw "circle $x,$y $((x + 12)),$y" "frame-$i.gif"
  frames+=("frame-$i.gif")
done
convert -delay 8 -loop 0 "${frames[@]}" -layers Optimize orbit.gif
rm -f "${frames[@]}"
ls -l tune.mid chime.wav bounce.avi orbit.gif
