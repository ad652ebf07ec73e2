#!/usr/bin/env bash
# Plays many autoplay runs, one per seed, each with a fresh data directory, and reports how many
# were won. A run that does not win keeps its log. Exit status 0 only when every run won.
#
#   scripts/soak.sh [--seeds 1-200] [--levels 1-4] [--jobs 4] [--game build/ragfall] [--logs DIR]
#
# --jobs defaults to 4 (or SOAK_JOBS): a shared machine has room for a few runs at once, not one
# per core. The logs of runs that did not win go to --logs (default: a new directory under /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=1-200
levels=1-4
jobs=${SOAK_JOBS:-4}
game=build/ragfall
logs=
while [ $# -gt 0 ]; do
    case "$1" in
        --seeds) seeds=$2; shift 2 ;;
        --levels) levels=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --logs) logs=$2; shift 2 ;;
        -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "soak.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
done

range() {  # "A-B" or "A" -> "A B"
    if [[ $1 =~ ^([0-9]+)(-([0-9]+))?$ ]]; then
        echo "${BASH_REMATCH[1]} ${BASH_REMATCH[3]:-${BASH_REMATCH[1]}}"
    else
        echo "soak.sh: $2: expected a number or a range A-B, got '$1'" >&2
        exit 2
    fi
}
read -r first last < <(range "$seeds" --seeds) || exit 2
range "$levels" --levels >/dev/null || exit 2
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "soak.sh: --jobs: expected a positive number, got '$jobs'" >&2
    exit 2
fi
if [ ! -x "$game" ]; then
    echo "soak.sh: no game at '$game' (build it with: cmake --build build --target ragfall)" >&2
    exit 2
fi
[ -n "$logs" ] || logs=$(mktemp -d "${TMPDIR:-/tmp}/ragfall-soak.XXXXXX")
mkdir -p "$logs"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# One run: prints "seed result reason" from the run's closing line.
play() {
    local seed=$1 data log status line
    data=$(mktemp -d "${TMPDIR:-/tmp}/ragfall-soak-data.XXXXXX")
    log="$logs/seed-$seed.log"
    status=0
    "$game" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$data" >"$log" 2>&1 || status=$?
    rm -rf "$data"
    line=$(grep '^{"closing":true' "$log" | tail -n 1 || true)
    if [ "$status" -eq 0 ] && [[ $line == *'"result":"won"'* ]]; then
        rm -f "$log"
        echo "$seed won"
    else
        local reason
        reason=$(sed -n 's/.*"reason":"\([^"]*\)".*/\1/p' <<<"$line")
        echo "$seed failed exit=$status ${reason:-no closing line} (log: $log)"
    fi
}
export -f play
export game levels logs

start=$(date +%s)
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'play {}' | tee "$results" | grep -v ' won$' || true
runs=$(wc -l <"$results")
wins=$(grep -c ' won$' "$results" || true)
echo "soak: seeds $first-$last, levels $levels: $wins of $runs won in $(( $(date +%s) - start )) s"
if [ "$wins" -eq "$runs" ]; then rmdir "$logs" 2>/dev/null || true; else echo "soak: logs in $logs"; fi
[ "$wins" -eq "$runs" ]
