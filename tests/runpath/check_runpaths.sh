#!/usr/bin/env bash
# Every ELF file under the folders given: each entry of its RUNPATH (or RPATH) is an absolute
# folder or one relative to the file itself ($ORIGIN). An empty or relative entry is read by the
# loader against the current folder, so that a library left there would be loaded.
#
#     bash check_runpaths.sh FOLDER...     # prints each bad entry; status 1 when there is one
set -u
bad=0
seen=0
while IFS= read -r -d '' f; do
  readelf -h "$f" >/dev/null 2>&1 || continue
  seen=$((seen + 1))
  while IFS= read -r path; do
    rest=$path
    while :; do
      entry=${rest%%:*}
      case $entry in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *)
          echo "$f: RUNPATH [$path] has the entry '$entry'"
          bad=1
          ;;
      esac
      [[ $rest == *:* ]] || break
      rest=${rest#*:}
    done
  done < <(readelf -d "$f" 2>/dev/null | sed -n -E 's/.*Library (runpath|rpath): \[(.*)\]$/\2/p')
done < <(find "$@" -type f \( -perm -u+x -o -name '*.so*' -o -name '*.ocx' \) \
  -not -path '*/CMakeFiles/*' -print0)
echo "checked the RUNPATHs of $seen ELF files"
if ((seen == 0)); then
  echo "no ELF file found in $*"
  exit 1
fi
exit $bad
