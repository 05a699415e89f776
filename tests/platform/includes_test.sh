#!/usr/bin/env bash
# What the include lines say about the shape of the sources.
#
# 1. The parts of platform/ each below the next: component knows no other part, forms knows
#    component, hosting knows forms and component, tools (regsvr) any of them; nothing in
#    platform/ includes a header from outside it (the controls, the programs).
# 2. An installed header includes only installed headers, so that what a host compiles against
#    is whole.
#
#     includes_test.sh SOURCE_DIR [INSTALLED_HEADER...]
#
# An installed header is named by its path, absolute or under SOURCE_DIR; an argument may hold
# several, separated by ";" (a CMake list).
set -u
src=$(cd "${1:?includes_test.sh SOURCE_DIR [INSTALLED_HEADER...]}" && pwd)
shift
failures=0

# The rank of each part of platform/: a file may include from its own part and those below it.
declare -A rank=([component]=0 [forms]=1 [hosting]=2 [tools]=3)

declare -A installed=()
for arg in "$@"; do
  IFS=';' read -ra headers <<<"$arg"
  for h in "${headers[@]}"; do
    [[ -z $h ]] && continue
    [[ $h = /* ]] || h=$src/$h
    installed[$(realpath -m --relative-to="$src" "$h")]=1
  done
done

# The project's own files that a file includes, one "line<TAB>included" a line, the included file
# under SOURCE_DIR: looked for beside the including file first, then from the top of the tree.
# Headers of Qt and of the system are not the project's and are left out.
project_includes() { # file (under SOURCE_DIR)
  local file=$1 line name
  while IFS=: read -r line name; do
    name=${name#*[\"<]}
    name=${name%%[\">]*}
    for candidate in "$(dirname "$src/$file")/$name" "$src/$name"; do
      if [[ -f $candidate ]]; then
        printf '%s\t%s\n' "$line" "$(realpath -m --relative-to="$src" "$candidate")"
        break
      fi
    done
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$src/$file")
}

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# ---- 1. The parts of platform/.
checked=0
while IFS= read -r file; do
  part=${file#platform/}
  part=${part%%/*}
  if [[ -z ${rank[$part]+set} ]]; then
    fail "$file: platform/$part is no part of the library that this check knows (give it a rank)"
    continue
  fi
  checked=$((checked + 1))
  while IFS=$'\t' read -r line included; do
    case $included in
    platform/*/*)
      other=${included#platform/}
      other=${other%%/*}
      if [[ -z ${rank[$other]+set} ]]; then
        fail "$file:$line: includes $included, of platform/$other, which this check does not know"
      elif ((rank[$other] > rank[$part])); then
        fail "$file:$line: $part includes $included: $other is above $part"
      fi
      ;;
    *) fail "$file:$line: $part includes $included, from outside platform/" ;;
    esac
  done < <(project_includes "$file")
done < <(cd "$src" && find platform -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
echo "checked the include lines of $checked files of platform/"
((checked > 0)) || fail "no file of platform/ under $src"

# ---- 2. Installed headers include installed headers only.
for header in "${!installed[@]}"; do
  if [[ ! -f $src/$header ]]; then
    fail "$header is installed but is not there"
    continue
  fi
  while IFS=$'\t' read -r line included; do
    [[ -n ${installed[$included]+set} ]] ||
      fail "$header:$line: the installed header includes $included, which is not installed"
  done < <(project_includes "$header")
done
echo "checked ${#installed[@]} installed headers"

if ((failures > 0)); then
  echo "$failures include lines break these rules"
  exit 1
fi
echo "PASS every include line runs downwards, and the installed headers are whole"
