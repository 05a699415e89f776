#!/usr/bin/env bash
# The pages' links and excerpts: first the checker must find each fault of a page made with
# them, and only those; then the project's own pages must have none.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$(cd "$here/../.." && pwd)}
expected='README.md:6: docs/gone.md: no such file
README.md:7: #the-second-part: no such heading
README.md:7: docs/screenshots/gone.png: no such file
README.md:12: not in docs/page.md (in this order): ## A part it does not have
docs/page.md:5: ../README.md#nothing: no such heading
3 pages, 5 faults'
got=$(python3 "$here/check_links.py" "$here/broken")
status=$?
if [[ $status -ne 1 || $got != "$expected" ]]; then
  echo "FAIL: the checker on a page with faults (status $status) said:"
  echo "$got"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "ok: the checker finds each fault of a page made with them"
python3 "$here/check_links.py" "$root"
