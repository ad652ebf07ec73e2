#!/bin/sh
# Splits the self time of the 50-ragdoll step (bench_step) into Bullet, platform (engine::), game
# (game::, content::), the C and C++ runtime, and the kernel, and prints the microseconds per step of
# each, for one or more builds side by side in one sitting.
#
#   scripts/profile-split.sh [--cpu N] [--rounds R] [--baseline TREE] BENCH_STEP...
#
# BENCH_STEP is a built bench_step program. `--baseline TREE` also builds bench/bench_step.cpp
# against the libraries of TREE/build (an older checkout, built), into a scratch directory, and
# measures it first. Each round profiles one run of each program, the programs taking turns (perf
# record, self time of the timed steps only; the run times its own steps). A figure is the median over
# the rounds of that figure: microseconds per step, and per kind its share of the self time and its
# share of the step in microseconds. The last column is the digest of the final poses (the same for
# builds that simulate alike). Figures on a shared machine move by a third: compare builds measured
# in one sitting only.
# Bullet is its libraries plus its inline code compiled into the program (symbols bt*); platform is
# engine:: (with glm and std code of no other namespace); game is game:: and content::.
set -eu

cpu=14
rounds=5
baseline=
while [ $# -gt 0 ]; do
    case $1 in
        --cpu) cpu=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --baseline) baseline=$2; shift 2 ;;
        --) shift; break ;;
        -*) echo "usage: $0 [--cpu N] [--rounds R] [--baseline TREE] BENCH_STEP..." >&2; exit 2 ;;
        *) break ;;
    esac
done

here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/profile-split-XXXXXX)
trap 'rm -rf "$work"' EXIT

programs=
if [ -n "$baseline" ]; then
    # The baseline's libraries, linked as its own CMake links a benchmark.
    b=$baseline/build
    [ -f "$b/libplatform_engine.a" ] || { echo "$0: $b holds no built tree" >&2; exit 2; }
    c++ -I"$baseline/src" -I"$here/bench" -isystem /usr/include/bullet -isystem /usr/include/SDL2 -O2 -g -DNDEBUG -include cstdint \
        -D_REENTRANT -pthread -std=c++20 -c "$here/bench/bench_step.cpp" -o "$work/bench_step.o"
    libs=
    for l in "$b"/libgame_*.a; do libs="$libs $l"; done
    c++ -O2 -g "$work/bench_step.o" -o "$work/bench_step_baseline" -Wl,--start-group $libs "$b"/libplatform_*.a \
        -Wl,--end-group $(pkg-config --libs bullet sdl2 SDL2_mixer epoxy)
    programs="$work/bench_step_baseline"
fi
for p in "$@"; do programs="$programs $p"; done
[ -n "$programs" ] || { echo "$0: no bench_step program given" >&2; exit 2; }

# Rounds of one profiled run per program, the programs taking turns; a run times its own steps.
r=0
while [ "$r" -lt "$rounds" ]; do
    r=$((r + 1))
    i=0
    for p in $programs; do
        i=$((i + 1))
        mkfifo "$work/ctl" "$work/ack"
        taskset -c "$cpu" perf record -q -F 2000 -o "$work/perf.data" --control "fifo:$work/ctl,$work/ack" -D -1 \
            -- "$p" --runs 3 --perf-control "$work/ctl,$work/ack" >> "$work/times$i.txt" 2> /dev/null
        rm -f "$work/ctl" "$work/ack"
        perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio -q 2> /dev/null > "$work/report$i.$r.txt"
    done
done

python3 - "$work" "$rounds" $programs <<'EOF'
import re, statistics, sys
work, rounds, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def kind(dso, sym):
    if dso.startswith(('libBullet', 'libLinearMath')):
        return 'Bullet'
    if dso.startswith('[kernel'):
        return 'kernel'
    if dso.startswith(('libc.', 'libc-', 'libstdc++', 'libm.', 'libm-', 'ld-linux', 'libgcc')):
        return 'libc'
    if not dso.startswith('bench_step'):
        return 'other'
    for prefix, k in (('game::', 'game'), ('content::', 'game'), ('engine::', 'platform'), ('bt', 'Bullet')):
        if sym.startswith(prefix):
            return k
    # Templates and lambdas: the first of our namespaces named in the symbol decides.
    at = {k: sym.find(n) for n, k in (('engine::', 'platform'), ('game::', 'game'), ('content::', 'game'))}
    at = {k: v for k, v in at.items() if v >= 0}
    if at:
        return min(at, key=at.get)
    if re.match(r'^(void )?bt|<bt', sym):
        return 'Bullet'
    return 'platform' if sym.startswith(('glm::', 'std::')) else 'other'

kinds = ['Bullet', 'platform', 'game', 'libc', 'kernel', 'other']
print('%-28s %9s  %s  %s' % ('program', 'us/step', '  '.join('%14s' % k for k in kinds), 'poses'))
for i, program in enumerate(programs, 1):
    lines = open('%s/times%d.txt' % (work, i)).read().splitlines()
    poses = sorted(set(re.search(r'poses (\w+)', l).group(1) for l in lines))
    shares = {k: [] for k in kinds}
    micros = {k: [] for k in kinds}
    steps = []
    for r, line in enumerate(lines, 1):
        us = float(re.search(r': ([\d.]+) us/step', line).group(1))
        split = dict.fromkeys(kinds, 0.0)
        for row in open('%s/report%d.%d.txt' % (work, i, r)):
            m = re.match(r'\s*([\d.]+)%\s+(\S+)\s+\[[.k]\]\s+(.*)', row)
            if m:
                split[kind(m.group(2), m.group(3).strip())] += float(m.group(1))
        steps.append(us)
        for k in kinds:
            shares[k].append(split[k])
            micros[k].append(split[k] * us / 100)
    med = statistics.median
    name = program.replace(work + '/', '')
    print('%-28s %9.1f  %s  %s' % (name[-28:], med(steps),
                                   '  '.join('%5.1f%% %6.0fus' % (med(shares[k]), med(micros[k])) for k in kinds),
                                   ' '.join(poses)))
EOF
