#!/usr/bin/env bash
# No library from the current folder. The RUNPATHs of the build tree have no empty or relative
# entry, and a libxcb.so.1 (which regsvr, tilvo and the container need) left in the folder they
# are started from is not loaded; the same library is found as soon as the loader is sent there,
# so the check can see it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${TEST_BINARY_DIR:?TEST_BINARY_DIR names the build folder}
source "$here/../support/checks.sh"

folders=()
for d in bin lib tests plugins; do
  [[ -d $build/$d ]] && folders+=("$build/$d")
done
check "no RUNPATH entry of the build tree reads the current folder" \
  bash "$here/check_runpaths.sh" "${folders[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tests/planted/libxcb.so.1" "$work/"
cd "$work" || exit 1
marker=$work/planted-library-loaded

for program in regsvr tilvo container; do
  [[ -x $build/bin/$program ]] || continue
  # "name => path (address)", or "name (address)" when found by a path relative to here.
  found=$(LD_TRACE_LOADED_OBJECTS=1 "$build/bin/$program" 2>&1 |
    awk '$1 == "libxcb.so.1" { print ($2 == "=>") ? $3 : $1 }')
  check "$program needs libxcb.so.1 (found: ${found:-none})" test -n "$found"
  check "$program takes it from the system, not from the current folder ($found)" \
    test "$(realpath -m "$found")" != "$work/libxcb.so.1"
done

out=$("$build/bin/regsvr" --registry "$work/registry.txt" --list 2>&1)
status=$?
check "regsvr runs from the folder (status $status)" test "$status" = 0
check "the planted library did not run in it" test ! -e "$marker"
check "and said nothing" bash -c '! grep -q "planted" <<<"$1"' _ "$out"

LD_LIBRARY_PATH=$work "$build/bin/regsvr" --registry "$work/registry.txt" --list >/dev/null 2>&1
check "the planted library runs when the loader is sent to the folder (the check can see it)" \
  test -e "$marker"

checks_end
