#!/usr/bin/env bash
# Runs a libFuzzer target (built with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz) for SECONDS on top of its seed corpus in tests/fuzz/corpus/TARGET.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh all SECONDS          every target in turn (what CI runs)
#
# Targets: save_reader, save_json, legacy_data, preferences, level_file. New inputs go to
# build-fuzz/corpus/TARGET (the seeds in the repository stay as they are); a crash, a sanitizer
# report, a leak, a timeout or an input that takes over 64 MB of memory fails the run and leaves the
# input in build-fuzz/artifacts/TARGET/.
# Reproduce one with: build-fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(save_reader save_json legacy_data preferences level_file)
if [ $# -lt 2 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target=$1
seconds=$2
shift 2
dir=${RAGFALL_FUZZ_BUILD:-build-fuzz}
jobs=${RAGFALL_FUZZ_JOBS:-4}

if [ "$target" = all ]; then
  for t in "${targets[@]}"; do "$0" "$t" "$seconds" "$@"; done
  exit 0
fi
known=0
for t in "${targets[@]}"; do [ "$t" = "$target" ] && known=1; done
if [ $known -eq 0 ]; then
  echo "fuzz.sh: unknown target '$target' (one of: ${targets[*]}, all)" >&2
  exit 2
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CXX=${CXX_FUZZ:-clang++-14} cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAGFALL_FUZZ=ON "${launcher[@]}" >/dev/null
fi
# RAGFALL_FUZZ_NO_BUILD=1 runs what is built (several fuzzers at once must not build the same tree).
[ -n "${RAGFALL_FUZZ_NO_BUILD:-}" ] || cmake --build "$dir" -j "$jobs" --target "fuzz_$target" >/dev/null

seeds=tests/fuzz/corpus/$target
corpus=$dir/corpus/$target
artifacts=$dir/artifacts/$target
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The instrumented process and libFuzzer's own tables take memory before any input does: the limit is
# what the process holds after reading the seeds, plus 64 MB for an input; no single allocation may
# exceed 64 MB either.
base=$("$dir/fuzz_$target" -runs=0 -rss_limit_mb=0 -print_final_stats=1 "$seeds" 2>&1 |
  sed -n 's/^stat::peak_rss_mb: *//p')
limit=$((${base:-64} + 64))
echo "== fuzz $target for ${seconds}s (memory: ${base:-?} MB at start, limit ${limit} MB)"
"$dir/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb="$limit" -malloc_limit_mb=64 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
