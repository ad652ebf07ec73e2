#!/bin/sh
# Splits where an autoplayed level's time goes, level by level: loading the scene, Bullet, the
# physics world's own code around it, the rest of the platform, the game, and the C runtime and
# kernel. Each level is played alone (`--levels N-N`), profiled with call stacks on one core.
#
#   scripts/level-split.sh [--cpu N] [--seed S] [--assets DIR] RAGFALL LEVEL...
#
# Figures are milliseconds of cpu time (samples at 1000 Hz) of the whole program: "start" is the
# program's start before its first frame, "load" the scene switches (the start scene, the level). "physics world" is engine:: code on the stack of the
# world's step and write-back; Bullet is its libraries and its inline code (bt* symbols) anywhere.
# Profiles move by a third on a shared machine: compare builds in one sitting.
set -eu

cpu=9
seed=7
assets=
while [ $# -gt 0 ]; do
    case $1 in
        --cpu) cpu=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --assets) assets=$2; shift 2 ;;
        -*) echo "usage: $0 [--cpu N] [--seed S] [--assets DIR] RAGFALL LEVEL..." >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -ge 2 ] || { echo "usage: $0 [--cpu N] [--seed S] [--assets DIR] RAGFALL LEVEL..." >&2; exit 2; }
ragfall=$1
shift
work=$(mktemp -d /tmp/level-split-XXXXXX)
trap 'rm -rf "$work"' EXIT

printf '%-6s %7s %8s %8s %8s %8s %8s %8s %8s %8s\n' level frames total start load Bullet world platform game runtime
for level in "$@"; do
    mkdir -p "$work/data"
    set -- --headless --autoplay --levels "$level-$level" --seed "$seed" --data-dir "$work/data"
    [ -n "$assets" ] && set -- "$@" --assets "$assets"
    taskset -c "$cpu" perf record -q -F 1000 --call-graph dwarf,32768 -o "$work/perf.data" -- "$ragfall" "$@" \
        > "$work/out.txt" 2> /dev/null || true
    frames=$(grep -o '"frames":[0-9]*' "$work/out.txt" | tail -1 | cut -d: -f2)
    perf script -i "$work/perf.data" -F comm,ip,sym,dso 2> /dev/null | python3 -c '
import sys
def kind(sym, dso):
    if "libBullet" in dso or "libLinearMath" in dso or sym.startswith("bt") or sym.startswith("gjkepa2") or sym.startswith("dBox"):
        return "Bullet"
    if "kernel" in dso or dso.startswith("[") or "libc." in dso or "libstdc++" in dso or "libm." in dso or "ld-linux" in dso:
        return "runtime"
    if sym.startswith(("game::", "content::")):
        return "game"
    return "platform"
kinds = ["start", "load", "Bullet", "world", "platform", "game", "runtime"]
counts = dict.fromkeys(kinds, 0)
stack = []
def flush():
    if not stack:
        return
    syms = [s for s, _ in stack]
    if any("SwitchScene" in s or "BuildLevelScene" in s for s in syms):
        counts["load"] += 1
    elif any(s == "main" for s in syms) and not any("Engine::Frame" in s for s in syms):
        counts["start"] += 1
    else:
        k = kind(*stack[0])
        if k == "platform" and any(s.startswith(("engine::PhysicsWorld::PhysicsStep", "engine::PhysicsWorld::AfterPhysicsStep")) for s in syms) \
                and not any(s.startswith(("game::", "content::")) for s in syms):
            k = "world"
        counts[k] += 1
    stack.clear()
for line in sys.stdin:
    line = line.rstrip("\n")
    if not line.strip():
        flush()
        continue
    if not line.startswith((" ", "\t")):
        flush()
        continue
    parts = line.strip().split(None, 1)
    rest = parts[1] if len(parts) > 1 else ""
    sym, _, dso = rest.rpartition(" (")
    stack.append((sym.split("+0x")[0], dso.rstrip(")")))
flush()
print(" ".join("%d" % counts[k] for k in kinds))
' > "$work/split.txt"
    read start load bullet world platform game runtime < "$work/split.txt"
    total=$((start + load + bullet + world + platform + game + runtime))
    printf '%-6s %7s %8s %8s %8s %8s %8s %8s %8s %8s\n' "$level" "${frames:-?}" "$total" "$start" "$load" "$bullet" "$world" "$platform" "$game" "$runtime"
    rm -rf "$work/data" "$work/perf.data"
done
