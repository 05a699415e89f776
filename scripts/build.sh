#!/usr/bin/env bash
# Installs what building needs, then configures and builds one preset of CMakePresets.json:
#
#     bash scripts/build.sh [preset [target...]]     # default: the normal build, in build/
#
# Every target of the preset, or only the targets named, with what they link (scripts/tilvo.sh
# builds the programs alone). BUILD_DIR names a build folder to build instead, as it was
# configured (the end-to-end test of scripts/tilvo.sh hands on its own); one not configured yet
# is configured with the preset. TILVO_JOBS limits the jobs (one a core by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
targets=()
if (($# > 1)); then
  targets=(--target "${@:2}")
fi
source "$here/scripts/jobs.sh"
bash "$here/scripts/setup.sh" build
cd "$here"
if [[ -n ${BUILD_DIR:-} ]]; then
  [[ -f $BUILD_DIR/CMakeCache.txt ]] || cmake --preset "$preset" -B "$BUILD_DIR" >/dev/null
  cmake --build "$BUILD_DIR" -j"$jobs" "${targets[@]}"
else
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" "${targets[@]}"
fi
