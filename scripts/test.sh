#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors, and runs every test: once in the normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# 20 s (on four cores or more). Pass --quick to skip the sanitizer build and the fuzzing. With CI set
# (.ci/run sets it) the builds leave out what only a developer needs: full debug information (line
# tables stay in the sanitizer build, for its stack traces) and the sanitizer build's benchmarks,
# and they compile each library and test folder in unity batches (docs/architecture.md, Building).
# The sanitizer build precompiles the common headers and optimises the game and platform at -O1 (the
# tests' own sources stay unoptimised): its tests play whole levels, ten times slower at -O0.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

# The window-picture run is the slowest test by far and checks the picture, not memory: the normal
# build runs it; the sanitizer build plays the same levels headless in the other autoplay tests.
sanitizer_skip='^AutoplayPictures\.'

normal=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DRAGFALL_SANITIZE=ON -DRAGFALL_PCH=ON -DRAGFALL_CODE_FLAGS=-O1)
if [ -n "${CI:-}" ]; then
  # CI builds once from clean: the compiler keeps its memory instead of collecting it (at most
  # about 1 GB a compile) and pipes its stages.
  compile_speed="-pipe --param=ggc-min-expand=1000 --param=ggc-min-heapsize=2097152"
  normal+=("-DCMAKE_CXX_FLAGS=$compile_speed")
  sanitized+=("-DCMAKE_CXX_FLAGS=$compile_speed")
  normal+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
  sanitized+=("-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DRAGFALL_BENCHMARKS=OFF)
  unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
  normal+=("${unity[@]}")
  sanitized+=("${unity[@]}")
fi

run_suite() {
  local dir=$1 skip=$2; shift 2
  echo "== configure and build $dir"
  # Ninja starts a library's sources before the libraries it links are archived; a tree that
  # was configured before keeps its generator.
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || ! command -v ninja >/dev/null || generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" -DRAGFALL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 ${skip:+-E "$skip"}
}

start=$SECONDS
run_suite build "" "${normal[@]}"
if [ "${1:-}" != "--quick" ]; then
  # LeakSanitizer's final check can crash on a bogus dynamic-TLS range that the GL driver's libraries
  # leave behind (seen under ctest only); not intercepting __tls_get_addr avoids it.
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}intercept_tls_get_addr=0" UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan "$sanitizer_skip" "${sanitized[@]}"

  # Fuzzing: each libFuzzer target (save reader, save JSON, legacy data, preferences, level file)
  # runs 20 s on its seed corpus in a clang build of its own (build-fuzz): about 12 CPU-minutes, so a
  # machine of fewer than four cores leaves it out to keep the run within half an hour.
  if [ "$jobs" -ge 4 ] || [ -n "${RAGFALL_FUZZ_ALWAYS:-}" ]; then
    echo "== fuzz"
    RAGFALL_FUZZ_JOBS=$jobs bash scripts/fuzz.sh all 20
  else
    echo "== fuzz: left out on $jobs cores (run: bash scripts/fuzz.sh all 20)"
  fi
fi
echo "== all tests passed in $((SECONDS - start)) s"
