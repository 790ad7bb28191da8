#!/usr/bin/env bash
# Extraction against its peers, one run, same files:
#   a 200 MB stored item through glimmora-pack extract  vs  cat of the same bytes
#   a 200 MB compressed item                            vs  zlib-flate -uncompress
#   and the zlib library's own inflate() rate (python's zlib module calls it with big buffers)
#   peak memory of the inflate, above the baseline of reading the package alone
# Usage: bench/extract_vs_peers.sh BUILD_DIR   (needs hyperfine, qpdf's zlib-flate, /usr/bin/time)
set -euo pipefail
build=${1:-build}
pack=$build/glimmora-pack
work=$(mktemp -d /tmp/glimmora-extract-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# 200 MB of base64 text: compresses to about three quarters, inflates at realistic speed.
head -c 150000000 /dev/urandom | base64 -w 0 | head -c 200000000 > "$work/item.dat"
head -c 64 /dev/zero > "$work/engine"
cat > "$work/stored.toml" <<TOML
SaverName = "Stored"
[[item]]
file = "item.dat"
compress = false
TOML
sed 's/compress = false/compress = true/' "$work/stored.toml" > "$work/compressed.toml"
"$pack" build "$work/stored.toml" -o "$work/stored.saver" --engine "$work/engine"
"$pack" build "$work/compressed.toml" -o "$work/compressed.saver" --engine "$work/engine"

# The compressed item's own zlib stream, for zlib-flate.
offset=$("$pack" inspect "$work/compressed.saver" | python3 -c 'import json,sys; j=json.load(sys.stdin); print(j["package_start"] + j["items"][0]["Offset"], j["items"][0]["StoredSize"])')
set -- $offset
tail -c +$(( $1 + 1 )) "$work/compressed.saver" | head -c "$2" > "$work/item.zlib"

hyperfine --warmup 1 --runs 5 --export-json "$work/stored.json" \
  "cat $work/item.dat > $work/out-cat" \
  "$pack extract $work/stored.saver --item 0 -o $work/out-stored"
hyperfine --warmup 1 --runs 5 --export-json "$work/inflate.json" \
  "zlib-flate -uncompress < $work/item.zlib > $work/out-flate" \
  "$pack extract $work/compressed.saver --item 0 -o $work/out-inflate"
cmp "$work/item.dat" "$work/out-stored"
cmp "$work/item.dat" "$work/out-inflate"

library=$(python3 - "$work/item.zlib" <<'PY'
import sys, time, zlib
data = open(sys.argv[1], "rb").read()
best = None
for _ in range(3):
    d = zlib.decompressobj()
    start = time.perf_counter()
    produced = 0
    for i in range(0, len(data), 1 << 20):
        produced += len(d.decompress(data[i:i + (1 << 20)]))
    produced += len(d.flush())
    t = time.perf_counter() - start
    best = t if best is None else min(best, t)
print("%.4f" % best)
PY
)

baseline=$( { /usr/bin/time -f %M "$pack" inspect "$work/compressed.saver" > /dev/null; } 2>&1 | tail -1)
peak=$( { /usr/bin/time -f %M "$pack" extract "$work/compressed.saver" --item 0 -o "$work/out-mem"; } 2>&1 | tail -1)

python3 - "$work" "$library" "$baseline" "$peak" <<'PY'
import json, sys
work, library, baseline, peak = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def means(name):
    return [r["mean"] for r in json.load(open("%s/%s.json" % (work, name)))["results"]]
cat, stored = means("stored")
flate, inflate = means("inflate")
mb = 200.0
print("stored 200 MB:   cat %.3f s, glimmora %.3f s  -> %.2fx cat" % (cat, stored, stored / cat))
print("inflate 200 MB:  zlib-flate %.3f s (%.0f MB/s), glimmora %.3f s (%.0f MB/s) -> %.2fx faster than zlib-flate"
      % (flate, mb / flate, inflate, mb / inflate, flate / inflate))
print("zlib inflate():  %.3f s (%.0f MB/s) -> glimmora at %.2fx the library's time" % (library, mb / library, inflate / library))
print("peak memory:     %d KiB vs %d KiB baseline -> %.1f MiB above" % (peak, baseline, (peak - baseline) / 1024.0))
PY
