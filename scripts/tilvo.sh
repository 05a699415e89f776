#!/usr/bin/env bash
# Installs what is missing, builds tilvo, regsvr and Sevlit.ocx (and nothing else: the tests,
# fuzz targets and benchmarks are scripts/test.sh's), registers Sevlit.ocx and starts tilvo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
# One install of what building and running need (build.sh then finds its part there).
bash "$here/scripts/setup.sh" build run
bash "$here/scripts/build.sh" default tilvo regsvr Sevlit
"$build/bin/regsvr" "$build/lib/Sevlit.ocx" >/dev/null
exec "$build/bin/tilvo"
