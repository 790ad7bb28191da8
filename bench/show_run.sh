#!/usr/bin/env bash
# Builds a 1,000-item saver from generated pictures and runs bench_qt_show_run on it:
# start-to-first-picture time and resident memory over a 30-minute virtual show.
# Usage: bench/show_run.sh BUILD_DIR [MINUTES]
set -euo pipefail
build=${1:-build}
minutes=${2:-30}
work=$(mktemp -d /tmp/glimmora-show-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/thousand_item_show.sh" "$work"
"$build/glimmora-pack" build "$work/show.toml" -o "$work/saver" --engine "$build/glimmora"
/usr/bin/time -f "process: %e s wall, peak %M KiB" "$build/bench/bench_qt_show_run" "$work/saver" "$minutes"
