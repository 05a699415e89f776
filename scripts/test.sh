#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build (the default
# preset, build/), then again in the sanitizer build (the sanitize preset, build-sanitize/,
# AddressSanitizer and UndefinedBehaviorSanitizer), which fails on any finding; before that pass,
# each fuzz target runs for a bounded time (TILVO_FUZZ_SECONDS, 15 by default).
# TILVO_SKIP_SANITIZE=1 runs the first pass only; TILVO_JOBS limits the jobs (one a core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/jobs.sh"
# The presets name the build folders.
unset BUILD_DIR
cd "$here"

bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" default
ctest --preset default -j"$jobs"

if [[ ${TILVO_SKIP_SANITIZE:-0} != 1 ]]; then
  echo "== the same tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
  bash "$here/scripts/build.sh" sanitize
  echo "== every fuzz target for ${TILVO_FUZZ_SECONDS:-15} s"
  bash "$here/scripts/fuzz.sh" "${TILVO_FUZZ_SECONDS:-15}"
  ctest --preset sanitize -j"$jobs"
fi
