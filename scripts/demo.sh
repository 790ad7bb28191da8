#!/usr/bin/env bash
# Installs what is missing, builds the player and the tools, builds the bundled
# demo saver and shows what it holds, then runs it as a full-screen saver.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGLIMMORA_TESTS=OFF -DGLIMMORA_BENCH=OFF > /dev/null
cmake --build build -j2
mkdir -p out
build/glimmora-pack build demo/demo.toml -o out/glimmora-demo
build/glimmora-pack inspect out/glimmora-demo
echo "demo saver: out/glimmora-demo"
out/glimmora-demo /s
