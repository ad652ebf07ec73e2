#!/usr/bin/env bash
# Kills an autoplayed run at random moments and checks after each kill that the progress survived:
#
#   scripts/crash-test.sh N [--jobs J] [--seed S] [--max-ms MS] [--ragfall PATH]
#
# N kills in all, shared by J workers (default 4), each on its own data directory. After every kill
# (SIGKILL at a random moment of up to MS milliseconds, default 3000) the game is started once more
# for a moment, and then:
#   - the save file reads (`ragfall save dump`), and no save or preference file was moved aside;
#   - the stored level is never below the one stored before the kill;
#   - no temporary file (savedGames.gd.tmp, preferences.json.tmp) is left after that start.
# Prints one line per failure and a summary; exits 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 1 ] || usage
kills=$1; shift
[[ "$kills" =~ ^[0-9]+$ ]] || usage
jobs=4 seed=1 maxms=3000 ragfall=build/ragfall
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --max-ms) maxms=$2; shift 2 ;;
    --ragfall) ragfall=$2; shift 2 ;;
    *) usage ;;
  esac
done
[ -x "$ragfall" ] || { echo "crash-test: no game at $ragfall (build it first)" >&2; exit 2; }

work=$(mktemp -d /tmp/ragfall-crash-test-XXXXXX)
trap 'rm -rf "$work"' EXIT

stored_level() {  # the level in the save file of data directory $1, or 0 when there is none yet
  local save=$1/savedGames.gd
  [ -f "$save" ] || { echo 0; return 0; }
  "$ragfall" save dump "$save" 2>"$1.dump-error" | sed -n 's/.*"level":\([0-9-]*\).*/\1/p'
}

worker() {
  local id=$1 count=$2
  local dir=$work/data-$id report=$work/report-$id
  mkdir -p "$dir"
  local failures=0 done=0 early=0 before=0 after level
  RANDOM=$((seed * 7919 + id))
  for ((k = 0; k < count; k++)); do
    local ms=$((RANDOM % maxms + 1))
    "$ragfall" --headless --autoplay --levels 1-9999 --seed $((seed + id * 100000 + k)) --data-dir "$dir" \
      >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then :; else early=$((early + 1)); fi
    wait "$pid" 2>/dev/null || true
    done=$((done + 1))
    # The next start: it reads the save and the preferences and clears what the kill left.
    "$ragfall" --headless --seconds 1 --data-dir "$dir" >/dev/null 2>&1 || true
    level=$(stored_level "$dir")
    if [ -z "$level" ]; then
      echo "worker $id, kill $k (${ms} ms): the save does not read: $(cat "$dir.dump-error")"
      failures=$((failures + 1))
      level=$before
    elif [ "$level" -lt "$before" ]; then
      echo "worker $id, kill $k (${ms} ms): the level went back from $before to $level"
      failures=$((failures + 1))
    fi
    before=$level
    for f in "$dir"/*.tmp "$dir"/*.unreadable-*; do
      [ -e "$f" ] || continue
      echo "worker $id, kill $k (${ms} ms): left after the next start: $(basename "$f")"
      failures=$((failures + 1))
      rm -f "$f"
    done
  done
  echo "$done $early $failures $before" >"$report"
}

echo "crash-test: $kills kills, $jobs workers, kills at up to ${maxms} ms"
pids=()
for ((j = 0; j < jobs; j++)); do
  share=$((kills / jobs + (j < kills % jobs ? 1 : 0)))
  worker "$j" "$share" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

total=0 early=0 failures=0 levels=""
for ((j = 0; j < jobs; j++)); do
  read -r d e f l <"$work/report-$j"
  total=$((total + d)) early=$((early + e)) failures=$((failures + f)) levels="$levels $l"
done
echo "crash-test: $total kills ($early runs had ended before their kill), $failures failures; levels reached:$levels"
[ "$failures" -eq 0 ]
