#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build (build/), then
# again in the sanitizer build (build-sanitize/, AddressSanitizer and UndefinedBehaviorSanitizer),
# which fails on any finding; before that pass, each fuzz target runs for a bounded time
# (TILVO_FUZZ_SECONDS, 15 by default). TILVO_SKIP_SANITIZE=1 runs the first pass only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
jobs=$(nproc)

bash "$here/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

if [[ ${TILVO_SKIP_SANITIZE:-0} != 1 ]]; then
  sanitize=$here/build-sanitize
  echo "== the same tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
  BUILD_DIR=$sanitize CMAKE_ARGS="-DTILVO_SANITIZE=ON -DTILVO_BUILD_BENCH=OFF" bash "$here/scripts/build.sh"
  echo "== every fuzz target for ${TILVO_FUZZ_SECONDS:-15} s"
  bash "$here/scripts/fuzz.sh" "${TILVO_FUZZ_SECONDS:-15}"
  # Leaks are checked by the leak test itself, against our code only; here every other finding
  # ends the test that made it.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_odr_violation=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  ctest --test-dir "$sanitize" --output-on-failure -j"$jobs"
fi
