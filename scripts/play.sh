#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game. Without a display the game says so in one
# line and plays headless with the autoplay bot instead. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target ragfall
exec ./build/ragfall --app-dir assets "$@"
