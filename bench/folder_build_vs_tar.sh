#!/usr/bin/env bash
# A saver from a folder of photos against tar, one run, same folder:
#   glimmora-pack build FOLDER --package-only   vs   tar -cf of the same folder
# The folder holds COUNT camera-sized JPEGs (6000x4000, 24 MP), each with an
# Exif segment of its own (a capture date, so the build sorts them; for TURNED
# of them orientation 6, so the build turns those and only those), made from
# four distinct pictures (the copies differ in their Exif bytes only). Rounds
# alternate tar and build so that both meet the page cache alike; the medians
# are compared (target: the build at most 2x tar's time), with the build's
# peak memory, which must not grow with the folder (pieces stream).
# Usage: bench/folder_build_vs_tar.sh BUILD_DIR [COUNT=1000] [TURNED=20] [ROUNDS=3]
#   (needs ffmpeg and /usr/bin/time; COUNT=1000 takes about 5 GB in $TMPDIR)
set -euo pipefail
build=${1:-build}
count=${2:-1000}
turned=${3:-20}
rounds=${4:-3}
pack=$(realpath "$build/glimmora-pack")
work=$(mktemp -d "${TMPDIR:-/tmp}/glimmora-folder-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"

# Four distinct camera-sized pictures: a test pattern with grain, about 1.7 MB
# each. A package's offsets end at 2 GiB, so a saver of 1,000 photos holds at
# most 2.1 MB a photo on average (24 MP at a phone's compression); bigger
# camera files would make the build refuse the folder before writing.
for i in 0 1 2 3; do
  ffmpeg -loglevel error -f lavfi -i "testsrc2=size=6000x4000:rate=1,hue=h=$((i * 90)),noise=alls=6:allf=t" \
    -frames:v 1 -q:v 4 "$work/source$i.jpg"
done

# The copies, each with an Exif segment (APP1 right after SOI): DateTimeOriginal
# counting backwards from the file names, orientation 6 for the first TURNED.
python3 - "$work" "$count" "$turned" <<'PY'
import struct, sys
work, count, turned = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
sources = [open("%s/source%d.jpg" % (work, i), "rb").read() for i in range(4)]

def exif(date, orientation):
    # Little-endian TIFF: IFD0 (Orientation, Exif IFD pointer), Exif IFD (DateTimeOriginal).
    ifd0 = 8
    exif_ifd = ifd0 + 2 + 2 * 12 + 4
    value = exif_ifd + 2 + 12 + 4
    tiff = b"II*\x00" + struct.pack("<I", ifd0)
    tiff += struct.pack("<H", 2)
    tiff += struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0)
    tiff += struct.pack("<HHII", 0x8769, 4, 1, exif_ifd)
    tiff += struct.pack("<I", 0)
    tiff += struct.pack("<H", 1) + struct.pack("<HHII", 0x9003, 2, 20, value) + struct.pack("<I", 0)
    tiff += date.encode() + b"\x00"
    payload = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload

for n in range(count):
    seconds = (count - n) * 37
    date = "2024:%02d:%02d %02d:%02d:%02d" % (1 + seconds // 2592000 % 12, 1 + seconds // 86400 % 28,
                                             seconds // 3600 % 24, seconds // 60 % 60, seconds % 60)
    source = sources[n % 4]
    with open("%s/photos/IMG_%05d.jpg" % (work, n), "wb") as out:
        out.write(source[:2] + exif(date, 6 if n < turned else 1) + source[2:])
PY
size=$(du -sm "$work/photos" | cut -f1)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N); echo "$end - $start" | bc; }

: > "$work/tar.times"
: > "$work/build.times"
for round in $(seq "$rounds"); do
  rm -f "$work/photos.tar" "$work/photos.glimmora"
  seconds tar -cf "$work/photos.tar" -C "$work" photos >> "$work/tar.times"
  seconds "$pack" build "$work/photos" -o "$work/photos.glimmora" --package-only >> "$work/build.times"
done
peak=$( { /usr/bin/time -f %M "$pack" build "$work/photos" -o "$work/photos.glimmora" --package-only > /dev/null; } 2>&1 | tail -1)
items=$("$pack" inspect "$work/photos.glimmora" | grep -c '"CaptionText"')

tar_s=$(median < "$work/tar.times")
build_s=$(median < "$work/build.times")
echo "folder: $count photos of 6000x4000 ($size MB), $turned of them to turn; $items items in the saver"
printf 'tar -cf:        %.3f s (median of %d)\n' "$tar_s" "$rounds"
printf 'glimmora-pack:  %.3f s (median of %d) -> %.2fx tar (target 2x)\n' "$build_s" "$rounds" \
  "$(echo "$build_s / $tar_s" | bc -l)"
echo "peak memory of the build: $((peak / 1024)) MiB"
