#!/usr/bin/env bash
# The files that a desktop and its software centre read, as their own validators see them, from a
# staged install (DESTDIR, prefix /usr): the desktop entry (desktop-file-validate), the AppStream
# metainfo (appstreamcli validate, validate-tree, and compose where it is installed), the manual
# pages (man's own warnings, whatis, every option of the program's usage) and the icon theme.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
for tool in desktop-file-validate appstreamcli man lexgrog identify compare xmllint; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (run scripts/setup.sh)"
    exit 0
  fi
done

src=${TEST_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
build=${TEST_BINARY_DIR:-$src/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if DESTDIR=$work/stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  e2e_pass "staged install"
else
  e2e_fail "staged install"
  cat "$work/install.log"
  e2e_finish
fi
usr=$work/stage/usr

# ---- The desktop entry.
desktop=$usr/share/applications/tilvo.desktop
out=$(desktop-file-validate "$desktop" 2>&1)
e2e_check "desktop-file-validate: no error, warning or hint${out:+ (got: $out)}" \
  test $? = 0 -a -z "$out"

# ---- The AppStream metainfo.
metainfo=$usr/share/metainfo/invalid.tilvo.tilvo.metainfo.xml
e2e_check "the metainfo is installed" test -f "$metainfo"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
status=$?
echo "$out"
# The one note left is that the validator knows no TLD "invalid": the program's own domain.
issues=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v ': cid-maybe-not-rdns invalid.tilvo.tilvo$')
e2e_check "appstreamcli validate --pedantic: valid, with no issue${issues:+ (got: $issues)}" \
  test "$status" = 0 -a -z "$issues"
out=$(appstreamcli validate-tree --no-net "$usr" 2>&1)
status=$?
e2e_check "appstreamcli validate-tree: its desktop entry is found with it" test "$status" = 0
((status != 0)) && echo "$out"

xq() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
e2e_check "the release is this version ($PROJECT_VERSION)" \
  test "$(xq 'string(//release[1]/@version)')" = "${PROJECT_VERSION:-unset}"
e2e_check "it names tilvo's desktop entry" test "$(xq 'string(//launchable[@type="desktop-id"])')" = tilvo.desktop
shots=$(xq 'count(//screenshot)')
e2e_check "screenshots ($shots)" test "${shots:-0}" -ge 3
for i in $(seq "${shots:-0}"); do
  caption=$(xq "string(//screenshot[$i]/caption[not(@xml:lang)])")
  ru=$(xq "string(//screenshot[$i]/caption[@xml:lang='ru'])")
  e2e_check "screenshot $i has a caption, and in Russian (\"$caption\" / \"$ru\")" \
    test -n "$caption" -a -n "$ru"
  url=$(xq "string(//screenshot[$i]/image)")
  file=$src/docs/screenshots/${url##*/}
  size=$(xq "concat(//screenshot[$i]/image/@width, 'x', //screenshot[$i]/image/@height)")
  e2e_check "screenshot $i is ${url##*/} of the repository, $size" \
    test "$(identify -format '%wx%h' "$file" 2>/dev/null)" = "$size"
done

# What a software centre gets from the tree: the component, with the icon at its sizes.
if [[ -x /usr/libexec/appstreamcli-compose ]]; then
  if appstreamcli compose --no-net --origin=tilvo --result-root="$work/catalog" "$work/stage" \
    >"$work/compose.log" 2>&1; then
    e2e_pass "appstreamcli compose"
  else
    e2e_fail "appstreamcli compose"
    cat "$work/compose.log"
  fi
  hints=$(find "$work/catalog" -path '*hints*' -type f)
  e2e_check "compose found nothing to remark${hints:+ (see $hints)}" test -z "$hints"
  for size in 64 128; do
    e2e_check "the catalogue's ${size}x$size icon is ours" bash -c "compare -metric AE \
      '$work/catalog/usr/share/swcatalog/icons/tilvo/${size}x$size/invalid.tilvo.tilvo.png' \
      '$usr/share/icons/hicolor/${size}x$size/apps/tilvo.png' null: 2>/dev/null"
  done
else
  echo "(appstreamcli compose is not installed: the catalogue is not checked)"
fi

# ---- The icon theme.
for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/tilvo.png
  e2e_check "icon ${size}x$size" test "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x$size"
done

# ---- The manual pages.
for program in tilvo regsvr container; do
  page=$usr/share/man/man1/$program.1.gz
  e2e_check "$program(1) installed, gzipped" gzip -t "$page"
  # As lintian reads them: any warning of man or groff is printed.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  e2e_check "$program(1) formats with no warning${warnings:+ (got: $warnings)}" test -z "$warnings"
  e2e_check "$program(1) has a NAME line for whatis" \
    bash -c "lexgrog '$page' | grep -q '\"$program - '"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | sed 's/.\x08//g')
  e2e_check "$program(1) gives the version $PROJECT_VERSION" grep -q "tilvo $PROJECT_VERSION" <<<"$text"
  # Every option of the program's own usage is described.
  if [[ $program != tilvo ]]; then
    usage=$(QT_QPA_PLATFORM=offscreen "$build/bin/$program" --help 2>&1)
    e2e_check "$program --help" grep -q "^usage: $program" <<<"$usage"
    for option in $(grep -oE '(^|[ [])--?[a-z]+' <<<"$usage" | tr -d ' [' | sort -u); do
      e2e_check "$program(1) describes $option" grep -qE "^ +$option( |,|$)" <<<"$text"
    done
  fi
done
e2e_finish
