#!/usr/bin/env bash
# The QML module as the QML tools see it once installed: the quick component into a temporary
# prefix, then qmllint, with the prefix's QML folder as its import path, on lint/everything.qml,
# a document that uses every type with anchors and sizes, writes every property and handles
# every signal. It must pass without a word, which it does only if the installed type
# information names each type's base (an Item) and its members. The document must keep up with
# that information: each type's block handles each of its signals and writes each writable
# property, and every read-only property, method and enumeration value is used.
#
#     qmllint_module.sh QMLLINT     (TEST_BINARY_DIR names the build folder)
set -u
here=$(cd "$(dirname "$0")" && pwd)
qmllint=${1:?the qmllint program}
build=${TEST_BINARY_DIR:?TEST_BINARY_DIR names the build folder}
document=$here/lint/everything.qml
source "$here/../support/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checks_install quick "$work/prefix"
qmldir=$(find "$work/prefix" -path '*/Sevlit/qmldir' | head -1)
check "the module installed with its type information ($qmldir)" \
  test -f "$(dirname "$qmldir")/sevlit_quick.qmltypes"
imports=$(dirname "$(dirname "$qmldir")")

# What the installed type information offers, one member a line: Type Owner kind name.
awk -f "$here/qmltypes_members.awk" "$(dirname "$qmldir")/sevlit_quick.qmltypes" >"$work/members"
types=$(cut -d' ' -f1 "$work/members" | sort -u | tr '\n' ' ')
check "the four types exported (got: $types)" test "$types" = "Ind Num Punct Sec "

# The block of a type in the document: from its line "    Type {" to the next "    }".
block() { awk -v t="$1" '$0 == "    " t " {" {on = 1} on {print} on && $0 == "    }" {exit}' "$document"; }
while read -r type _ kind name; do
  case $kind in
    signal) check "$type: on${name^} in its block" grep -q "^        on${name^}:" <(block "$type") ;;
    property) check "$type: $name written in its block" grep -q "^        $name:" <(block "$type") ;;
    readonly) check "$type: $name read in its block" grep -q "\.$name\b" <(block "$type") ;;
    method) check "$type: $name() called" grep -q "\.$name(" "$document" ;;
    value) check "$type: ${name#*.} used" grep -q "\b$type\.${name#*.}\b" "$document" ;;
  esac
done <"$work/members"

# From the document's folder, with the installed module first on the import path.
(cd "$(dirname "$document")" && "$qmllint" -I "$imports" "$(basename "$document")") >"$work/lint" 2>&1
status=$?
sed 's/^/  qmllint: /' "$work/lint"
check "qmllint on everything.qml against the installed module: status 0 (got $status)" test "$status" = 0
check "and not a word" test ! -s "$work/lint"

checks_end
