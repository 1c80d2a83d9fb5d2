#!/usr/bin/env bash
# The main job on the demo fullflash: builds Pictavo, makes demo/demo.bin and
# opens it in the window when a display is there; without one it prints the
# fullflash information and the picture list and exports every picture as PNG
# into demo/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" --target pictavo pictavo-cli > /dev/null

cli=build/release/bin/pictavo-cli
mkdir -p demo/pictures
"$cli" make-demo demo/demo.bin --force

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/bin/pictavo demo/demo.bin
fi

"$cli" info demo/demo.bin
"$cli" list demo/demo.bin
count=$("$cli" export demo/demo.bin --format png -o demo/pictures --force)
echo "exported $count pictures as PNG into demo/pictures/"
