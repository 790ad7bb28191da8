#!/usr/bin/env bash
# What the run's restriction (Landlock, the seccomp filter, the broker's fork)
# adds to process start to the first picture: the 1,000-item saver of
# bench/first_picture.sh started with /s on a private 1920x1080 Xvfb, each run
# made once restricted and once with GLIMMORA_UNRESTRICTED=1, in alternating
# order; prints both medians and their difference. Take it on a quiet machine.
# Usage: bench/restriction_cost.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
work=$(mktemp -d /tmp/glimmora-restriction-cost-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/thousand_item_show.sh" "$work"
"$build/glimmora-pack" build "$work/show.toml" -o "$work/saver" --engine "$build/glimmora"
"$build/glimmora-render" compose "$work/saver" --item 0 --size 1920x1080 -o "$work/first.png"
"$build/bench/bench_qt_first_picture" "$work/saver" "$work/first.png" "$runs" --compare-unrestricted
