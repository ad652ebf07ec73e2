#!/bin/sh
# Makes an asset directory holding the level files of an older commit, for `bench_level --assets DIR`
# or `ragfall --assets DIR`: the same content timed on two builds. Commits from before every level
# had a file of its own played level N from file ((N - 1) mod 3) + 1; the missing files are made
# that way, up to level 40.
#
#   scripts/levels-of-commit.sh COMMIT DIR
set -eu
[ $# -eq 2 ] || { echo "usage: $0 COMMIT DIR" >&2; exit 2; }
commit=$1
out=$2/levels
cd "$(dirname "$0")/.."
mkdir -p "$out"
for f in $(git ls-tree --name-only "$commit" assets/levels/); do
    git show "$commit:$f" > "$out/$(basename "$f")"
done
n=1
while [ "$n" -le 40 ]; do
    [ -f "$out/level$n.json" ] || cp "$out/level$(( (n - 1) % 3 + 1 )).json" "$out/level$n.json"
    n=$((n + 1))
done
echo "$out: $(ls "$out" | wc -l) files from $commit"
