#!/usr/bin/env bash
# Writes a format-0 MIDI file of a piano playing a note every quarter second
# for two minutes (480 notes) to OUT, with nothing but bash: the benchmarks
# that play a MIDI melody source this or run it.
# Usage: bench/midi_melody.sh OUT
set -euo pipefail
out=${1:?usage: midi_melody.sh OUT}
notes=480
track='\x00\xc0\x00' # program: acoustic grand piano
for ((i = 0; i < notes; i++)); do
  n=$((60 + (i * 7) % 24))
  # 96 ticks a quarter note at 120 beats a minute: 24 ticks on, 24 off.
  printf -v note '\\x%02x\\x90\\x%02x\\x5a\\x18\\x80\\x%02x\\x00' $((i == 0 ? 0 : 24)) "$n" "$n"
  track+=$note
done
track+='\x00\xff\x2f\x00' # end of track
length=$((3 + notes * 8 + 4))
printf -v size '\\x%02x\\x%02x\\x%02x\\x%02x' $((length >> 24 & 255)) $((length >> 16 & 255)) \
  $((length >> 8 & 255)) $((length & 255))
printf "MThd\\x00\\x00\\x00\\x06\\x00\\x00\\x00\\x01\\x00\\x60MTrk$size$track" >"$out"
