#!/usr/bin/env bash
# The exported interface of each shared library against its baseline in abi/ (written by
# scripts/abi_baseline.sh): abidiff, with the headers that an install puts in include/sevlit as
# the public ones, and without what abi/not_api.suppr names. A library whose SONAME (its
# SOVERSION in CMake) is the baseline's may only add to it: a function or variable removed or
# changed, a type of the API changed in size or layout, fails. Once the SOVERSION is raised past
# the baseline's, anything goes until the baselines are written again for the new one.
#
#     abi_check.sh BASELINE_DIR LIBRARY SONAME [LIBRARY SONAME...]
#
# Exits 77 (skipped) where abidiff is missing or a library has no debugging information.
set -u
baselines=${1:?the folder of the baselines}
shift
build=${TEST_BINARY_DIR:?TEST_BINARY_DIR names the build folder}
if ! command -v abidiff >/dev/null; then
  echo "SKIP: abidiff is not installed (run scripts/setup.sh: abigail-tools)"
  exit 77
fi
source "$(dirname "$0")/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checks_install development "$work/prefix"
headers=$work/prefix/include/sevlit

while (($# >= 2)); do
  lib=$1 soname=$2
  shift 2
  name=${soname%%.so*}
  baseline=$baselines/$name.abi
  if ! readelf -S "$lib" | grep -q '\.debug_info'; then
    echo "SKIP: $lib has no debugging information (build type RelWithDebInfo or Debug)"
    exit 77
  fi
  if [[ ! -f $baseline ]]; then
    fail "$name: no baseline $baseline (bash scripts/abi_baseline.sh writes it)"
    continue
  fi
  was=$(sed -n "1s/.*soname='\([^']*\)'.*/\1/p" "$baseline")
  if [[ $soname != "$was" ]]; then
    if ((${soname##*.so.} > ${was##*.so.})); then
      pass "$name: SOVERSION raised from $was to $soname; the baseline is of the old one (bash scripts/abi_baseline.sh writes it again)"
    else
      fail "$name: $soname, but the baseline is of $was"
    fi
    continue
  fi
  abidiff --hd2 "$headers" --drop-private-types --suppressions "$baselines/not_api.suppr" \
    "$baseline" "$lib" >"$work/$name.diff" 2>&1
  status=$?
  sed "s/^/  $name: /" "$work/$name.diff"
  # abidiff's status: bit 1 an error, bit 2 a usage error, bit 4 an ABI change, bit 8 one that
  # it knows to be incompatible. A change of bit 4 alone is one only if it adds: no summary line
  # may count a removed or changed function, variable or symbol.
  removed_or_changed=$(grep -E 'changes summary:' "$work/$name.diff" |
    grep -oE '[0-9]+ (Removed|Changed)' | awk '{n += $1} END {print n + 0}')
  if ((status & 3)); then
    fail "$name: abidiff could not compare (status $status)"
  elif ((status & 8)); then
    fail "$name: an incompatible change to the ABI of $soname; raise the SOVERSION with it"
  elif ((status & 4)) && ((removed_or_changed > 0)); then
    fail "$name: $removed_or_changed functions, variables or symbols of $soname removed or changed; raise the SOVERSION with them"
  elif ((status & 4)); then
    pass "$name: only additions to the ABI of $soname"
  else
    pass "$name: the ABI of $soname as its baseline"
  fi
done

checks_end
