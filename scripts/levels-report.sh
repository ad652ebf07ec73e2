#!/usr/bin/env bash
# Plays every level with 20 seeds (or $SEEDS) through the autoplay bot and prints the balance table;
# writes build/levels-report.csv and, with PICTURES=DIR, a picture of each level. Exit 1 when any
# level is not won with every seed. Not part of CI (about 800 runs); CI plays each level once.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/ragfall ] || { bash scripts/install-deps.sh && cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j "$(nproc)" --target ragfall; }
args=(--seeds "${SEEDS:-20}" --levels "${LEVELS:-1-40}" --csv build/levels-report.csv)
[ -n "${PICTURES:-}" ] && args+=(--pictures "$PICTURES")
exec ./build/ragfall levels report "${args[@]}"
