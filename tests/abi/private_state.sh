#!/usr/bin/env bash
# The widget classes hold their state behind a private pointer (private_state.py), as abidw
# (Debian: abigail-tools) reads the library with the headers that an install puts in
# include/sevlit as the public ones.
#
#     private_state.sh LIBRARY
#
# Exits 77 (skipped) where abidw is missing or the library has no debugging information.
set -u
lib=${1:?the widget library}
if ! command -v abidw >/dev/null; then
  echo "SKIP: abidw is not installed (run scripts/setup.sh: abigail-tools)"
  exit 77
fi
if ! readelf -S "$lib" | grep -q '\.debug_info'; then
  echo "SKIP: $lib has no debugging information (build type RelWithDebInfo or Debug)"
  exit 77
fi
source "$(dirname "$0")/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checks_install development "$work/prefix"
if ! abidw --headers-dir "$work/prefix/include/sevlit" --drop-private-types "$lib" >"$work/lib.abi"; then
  fail "abidw could not read $lib"
  checks_end
fi
check "the widget classes' state behind their private pointers" \
  python3 "$(dirname "$0")/private_state.py" "$work/lib.abi"
checks_end
