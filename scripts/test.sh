#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in the normal build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for 20 s. Pass --quick to
# skip the sanitizer build and the fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1; shift
  echo "== configure and build $dir"
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" != "--quick" ]; then
  UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DRAGFALL_SANITIZE=ON

  # Fuzzing: each libFuzzer target (save reader, save JSON, legacy data, preferences, level file)
  # runs 20 s on its seed corpus in a clang build of its own (build-fuzz); about 2 minutes in all.
  echo "== fuzz"
  RAGFALL_FUZZ_JOBS=$jobs bash scripts/fuzz.sh all 20
fi
echo "== all tests passed"
