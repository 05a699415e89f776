#!/usr/bin/env bash
# The QML module's reference page (docs/qml.md) documents what its type information offers, and
# nothing else: each type's section ("## Num") has a row for each of the type's own properties,
# signals, methods and enumeration values, the section "## All four types" one for each member of
# their shared base; a row that names no such member fails too.
#
#     qml_docs.sh sevlit_quick.qmltypes docs/qml.md
set -u
here=$(cd "$(dirname "$0")" && pwd)
qmltypes=${1:?the type information (.qmltypes)}
page=${2:?the reference page}
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

members=$(awk -f "$here/qmltypes_members.awk" "$qmltypes" | cut -d' ' -f2- | sort -u)
if [[ -z $members ]]; then
  fail "no member in $qmltypes"
fi
# The section of an owner: from its heading to the next one.
section() {
  local heading="## $1 {"
  [[ $1 == - ]] && heading="## All four types {"
  awk -v h="$heading" 'index($0, "## ") == 1 {on = index($0, h) == 1; next} on' "$page"
}
# The member that a table row names: "| `max` |", "| `maxChanged()` |", "| `Sec.Back` |".
row_names() { sed -n 's/^| `\([A-Za-z_][A-Za-z0-9_.]*\).*/\1/p' | sed 's/^[A-Z][A-Za-z0-9_]*\.//'; }

while read -r owner; do
  documented=$(section "$owner" | row_names | sort -u)
  own=$(awk -v o="$owner" '$1 == o {n = $3; sub(/^.*\./, "", n); print n}' <<<"$members" | sort -u)
  [[ -n $(section "$owner") ]] || fail "$page has no section for ${owner/#-/the shared base}"
  while read -r name; do
    fail "${owner/#-/All four types}: $name is not documented in $page"
  done < <(comm -23 <(printf '%s\n' "$own") <(printf '%s\n' "$documented"))
  while read -r name; do
    fail "${owner/#-/All four types}: $page documents $name, which the module does not have"
  done < <(comm -13 <(printf '%s\n' "$own") <(printf '%s\n' "$documented"))
  # An enumeration is named where its values are.
  while read -r enum; do
    section "$owner" | grep -q "enumeration \`$enum\`" ||
      fail "$owner: the enumeration $enum is not named in $page"
  done < <(awk -v o="$owner" '$1 == o && $2 == "value" {sub(/\..*/, "", $3); print $3}' <<<"$members" | sort -u)
done < <(cut -d' ' -f1 <<<"$members" | sort -u)
count=$(wc -l <<<"$members")
if ((failures > 0)); then
  echo "$failures of the module's members or rows not matched"
  exit 1
fi
echo "the $count members of the module's types are documented in $page"
