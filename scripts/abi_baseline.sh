#!/usr/bin/env bash
# Writes the ABI baselines that the test abi_check compares every build with: abi/<library>.abi,
# the exported interface of libplatform and libsevlitwidgets as abidw (Debian: abigail-tools)
# reads it from their debugging information, with the headers that an install puts in
# include/sevlit as the public ones, so that only the API counts:
#
#     bash scripts/abi_baseline.sh [build folder]     # default: build/ (the default preset)
#
# Run it when an incompatible change is made on purpose, together with the raise of the
# library's SOVERSION (its CMakeLists.txt), and commit the new baselines with both.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bash "$here/scripts/setup.sh"
if [[ ! -f $build/CMakeCache.txt ]]; then
  (cd "$here" && cmake --preset default >/dev/null)
fi
if grep -q '^TILVO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "abi_baseline: $build is a sanitizer build; take the baselines from a normal one" >&2
  exit 1
fi
cmake --build "$build" --target platform sevlit_widgets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component development >/dev/null
mkdir -p "$here/abi"
for name in platform sevlitwidgets; do
  lib=$(find "$build/lib" -maxdepth 1 -name "lib$name.so.*" -type f | head -1)
  if ! readelf -S "$lib" | grep -q '\.debug_info'; then
    echo "abi_baseline: $lib has no debugging information (build type RelWithDebInfo or Debug)" >&2
    exit 1
  fi
  # The same wherever it is made: the source files named from the tree, the build's from its own.
  abidw --headers-dir "$work/prefix/include/sevlit" --drop-private-types --drop-undefined-syms \
    --no-corpus-path --no-comp-dir-path --short-locs "$lib" |
    sed "s|path='$build/|path='build/|; s|path='$here/|path='|" >"$here/abi/lib$name.abi"
  echo "abi/lib$name.abi: $(sed -n "1s/.*soname='\([^']*\)'.*/\1/p" "$here/abi/lib$name.abi") from $lib"
done
