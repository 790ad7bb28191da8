#!/usr/bin/env bash
# Installs what is missing, builds the player and the tools, builds the bundled
# demo saver and shows what it holds. With a display it then plays the demo as a
# presentation (ESC ends it); without one it renders 20 seconds of the show into
# PNG files and says where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGLIMMORA_TESTS=OFF -DGLIMMORA_BENCH=OFF > /dev/null
cmake --build build -j2
mkdir -p out
build/glimmora-pack build demo/demo.toml -o out/glimmora-demo
build/glimmora-pack inspect out/glimmora-demo
echo "demo saver: out/glimmora-demo (run it with /s for the full-screen show)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A copy named .EXE runs as a presentation: pause, next, back and close on a mouse move.
  cp out/glimmora-demo out/GlimmoraDemo.EXE
  out/GlimmoraDemo.EXE
else
  rm -rf out/demo-frames
  build/glimmora-render show out/glimmora-demo --size 1280x720 --seconds 20 --out out/demo-frames
  echo "no display: the show was rendered to $(pwd)/out/demo-frames"
fi
