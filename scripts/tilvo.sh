#!/usr/bin/env bash
# Installs what is missing, builds, registers Sevlit.ocx and starts tilvo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
"$build/bin/regsvr" "$build/lib/Sevlit.ocx" >/dev/null
exec "$build/bin/tilvo"
