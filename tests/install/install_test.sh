#!/usr/bin/env bash
# The install as a user meets it: `cmake --install` into a temporary prefix puts the programs,
# the library (registered), libplatform, the widget library with its headers, the Designer
# plugin, the desktop entry, icons, metainfo and manual pages and the CMake package there; tilvo
# then runs from there under a real window manager; another project finds the library with
# find_package(Sevlit) and its host shows the about box; another compiles a form that Qt
# Designer wrote with uic, links Sevlit::Widgets alone and checks it offscreen; the examples
# build against the prefix and run. A staged install (DESTDIR) registers nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"

src=${TEST_SOURCE_DIR:-$(cd "$here/../.." && pwd)}
build=${TEST_BINARY_DIR:-$src/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A registry of this test's own.
export XDG_DATA_HOME=$work/data
unset COMPONENT_REGISTRY
registry=$XDG_DATA_HOME/component-registry/registry.txt
P=$work/prefix

# ---- 1. Install.
if cmake --install "$build" --prefix "$P" >"$work/install.log" 2>&1; then
  e2e_pass "cmake --install"
else
  e2e_fail "cmake --install"
  cat "$work/install.log"
  e2e_finish
fi
for f in bin/tilvo bin/regsvr bin/container lib/sevlit/Sevlit.ocx lib/libplatform.so.1 \
  lib/libsevlitwidgets.so.2 lib/libsevlitwidgets.so \
  share/applications/tilvo.desktop share/icons/hicolor/32x32/apps/tilvo.png \
  share/icons/hicolor/256x256/apps/tilvo.png share/metainfo/invalid.tilvo.tilvo.metainfo.xml \
  share/man/man1/tilvo.1.gz share/man/man1/regsvr.1.gz share/man/man1/container.1.gz \
  lib/cmake/Sevlit/SevlitConfig.cmake lib/cmake/Sevlit/SevlitConfigVersion.cmake \
  include/sevlit/platform/component/objects.h include/sevlit/sevlit/identity.h \
  include/sevlit/sevlit/digit.h include/sevlit/sevlit/number.h include/sevlit/sevlit/punct.h \
  include/sevlit/sevlit/stopwatch.h include/sevlit/sevlit/figures.h include/sevlit/sevlit/rules.h; do
  e2e_check "installed $f" test -e "$P/$f"
done
plugin=$(find "$P" -name libsevlit_designer.so | head -1)
if [[ -f $build/plugins/designer/libsevlit_designer.so ]]; then
  e2e_check "the Designer plugin under qt6/plugins/designer ($plugin)" \
    grep -q "/qt6/plugins/designer/libsevlit_designer.so$" <<<"$plugin"
fi
for f in bin/tilvo bin/regsvr bin/container lib/sevlit/Sevlit.ocx lib/libplatform.so.1 \
  lib/libsevlitwidgets.so.2 ${plugin#"$P"/}; do
  e2e_check "$f needs nothing from the build folder" \
    bash -c "! readelf -d '$P/$f' | grep -q '$build'"
done
e2e_check "no RUNPATH entry of the install reads the current folder" \
  bash "$here/../runpath/check_runpaths.sh" "$P/bin" "$P/lib"
e2e_check "the icon is a 32 x 32 PNG" \
  test "$(identify -format '%m %wx%h' "$P/share/icons/hicolor/32x32/apps/tilvo.png")" = "PNG 32x32"
e2e_check "the icon is tilvo's clipboard (dark red board, white sheet)" bash -c "
  test \"\$(convert '$P/share/icons/hicolor/32x32/apps/tilvo.png' -format '%[pixel:p{6,20}] %[pixel:p{15,15}]' info:)\" = 'srgb(128,16,16) srgb(255,255,255)'"
desktop=$P/share/applications/tilvo.desktop
e2e_check "the desktop entry starts the installed tilvo" grep -qx "Exec=$P/bin/tilvo" "$desktop"
e2e_check "with its icon" grep -qx "Icon=tilvo" "$desktop"
e2e_check "as an application" grep -qx "Type=Application" "$desktop"

list=$("$P/bin/regsvr" --list 2>&1)
for id in Sevlit.Ind Sevlit.Num Sevlit.Punct Sevlit.Sec; do
  e2e_check "$id registered" grep -q "$id (control)" <<<"$list"
done
servers=$(grep -c "server $P/lib/sevlit/Sevlit.ocx" <<<"$list")
e2e_check "the eight classes served by the installed file (got $servers)" test "$servers" = 8
e2e_check "the type library in the installed file" grep -q "file $P/lib/sevlit/Sevlit.ocx" <<<"$list"

# ---- 2. A staged install registers nothing, and its entry names the final place.
stage=$work/stage
if DESTDIR=$stage XDG_DATA_HOME=$work/staged-data cmake --install "$build" --prefix /opt/sevlit \
  >"$work/stage.log" 2>&1; then
  e2e_pass "staged install (DESTDIR)"
else
  e2e_fail "staged install (DESTDIR)"
  cat "$work/stage.log"
fi
e2e_check "staged: the library under the stage" test -f "$stage/opt/sevlit/lib/sevlit/Sevlit.ocx"
e2e_check "staged: nothing registered" test ! -e "$work/staged-data/component-registry/registry.txt"
e2e_check "staged: the entry names /opt/sevlit/bin/tilvo" \
  grep -qx "Exec=/opt/sevlit/bin/tilvo" "$stage/opt/sevlit/share/applications/tilvo.desktop"

# ---- 3. Another project: find_package(Sevlit).
mkdir -p "$work/host"
cp "$here/host.cmake" "$work/host/CMakeLists.txt"
cp "$here/host.cpp" "$here/quick_check.cpp" "$work/host/"
# shellcheck disable=SC2086 # HOST_CMAKE_ARGS: words of their own
if cmake -S "$work/host" -B "$work/host-build" -G Ninja -DCMAKE_PREFIX_PATH="$P" ${HOST_CMAKE_ARGS:-} \
  >"$work/host.log" 2>&1 && cmake --build "$work/host-build" >>"$work/host.log" 2>&1; then
  e2e_pass "a host project finds the package and builds"
else
  e2e_fail "a host project finds the package and builds"
  cat "$work/host.log"
fi
e2e_check "find_package names the library file" grep -q "Sevlit library file: $P/lib/sevlit/Sevlit.ocx" "$work/host.log"
e2e_check "and regsvr" grep -q "Sevlit regsvr: $P/bin/regsvr" "$work/host.log"
e2e_check "and the headers" grep -q "Sevlit headers: $P/include/sevlit" "$work/host.log"
count=$(sed -n 's/^-- Sevlit installed headers: //p' "$work/host.log")
if cmake --build "$work/host-build" --target installed_headers >"$work/headers.log" 2>&1; then
  e2e_pass "each of the $count installed headers compiles on its own from the prefix"
else
  e2e_fail "each of the $count installed headers compiles on its own from the prefix"
  grep -B2 -A6 'error:' "$work/headers.log" | head -40
fi
e2e_check "no installed header holds the runtime's own details (platform::detail)" \
  bash -c "! grep -rlE 'namespace platform::detail|namespace detail' '$P/include/sevlit'"
version=$(cmake --build "$work/host-build" --target version_record 2>&1)
e2e_check "the imported regsvr reads the imported library's version record" \
  grep -q 'OLESelfRegister: ""' <<<"$version"
out=$(QT_QPA_PLATFORM=offscreen "$work/host-build/host" 2>"$work/host.err")
e2e_check "the host creates Sevlit.Num through the registry (got: $out)" \
  grep -qx "Sevlit.Num Value 20" <<<"$out"

# ---- 3b. A form that Qt Designer wrote, compiled by uic in another project (Sevlit::Widgets).
form=$work/form
mkdir -p "$form"
cp "$here/form/CMakeLists.txt" "$here/form/main.cpp" "$here/form/form.ui" "$form/"
# shellcheck disable=SC2086 # HOST_CMAKE_ARGS: words of their own
if cmake -S "$form" -B "$form/build" -G Ninja -DCMAKE_PREFIX_PATH="$P" ${HOST_CMAKE_ARGS:-} \
  >"$work/form.log" 2>&1 && cmake --build "$form/build" >>"$work/form.log" 2>&1; then
  e2e_pass "a project with a Designer form of the four controls builds through uic"
else
  e2e_fail "a project with a Designer form of the four controls builds through uic"
  cat "$work/form.log"
fi
e2e_check "it links the widget library from the prefix" \
  bash -c "LD_TRACE_LOADED_OBJECTS=1 '$form/build/form_check' | grep -q '$P/lib/libsevlitwidgets.so.2'"
e2e_check "and neither Sevlit.ocx nor the Designer plugin" \
  bash -c "! LD_TRACE_LOADED_OBJECTS=1 '$form/build/form_check' | grep -qE 'Sevlit.ocx|sevlit_designer'"
checked=$(QT_QPA_PLATFORM=offscreen "$form/build/form_check" 2>"$work/form.err")
status=$?
sed 's/^/  form: /' <<<"$checked"
e2e_check "the form's controls have their settings and the sizes of their figures (status $status)" \
  bash -c "test $status = 0 && grep -c '^ok: ' <<<'$checked' | grep -qx 16"

# ---- 3c. The examples, built against the prefix: a uic form, and a host through the registry.
# shellcheck disable=SC2086 # HOST_CMAKE_ARGS: words of their own
if cmake -S "$src/examples/form" -B "$work/example-form" -G Ninja -DCMAKE_PREFIX_PATH="$P" \
  ${HOST_CMAKE_ARGS:-} >"$work/examples.log" 2>&1 && cmake --build "$work/example-form" >>"$work/examples.log" 2>&1 &&
  cmake -S "$src/examples/host" -B "$work/example-host" -G Ninja -DCMAKE_PREFIX_PATH="$P" \
    ${HOST_CMAKE_ARGS:-} >>"$work/examples.log" 2>&1 && cmake --build "$work/example-host" >>"$work/examples.log" 2>&1; then
  e2e_pass "the examples build against the prefix"
else
  e2e_fail "the examples build against the prefix"
  cat "$work/examples.log"
fi
out=$(QT_QPA_PLATFORM=offscreen "$work/example-form/sevlit_form" --print 2>"$work/example-form.err")
e2e_check "the form example shows its controls (got: $(head -1 <<<"$out"))" \
  bash -c "grep -qx 'Num1 Max 59 NumColor #00ff00' <<<'$out' && grep -qx 'Sec1 running 1' <<<'$out'"
out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$work/example-host/sevlit_host" 1 2>"$work/example-host.err")
e2e_check "the host example counts Sevlit.Num down by name (got: $(tail -1 <<<"$out"))" \
  bash -c "grep -c '^Value ' <<<'$out' | grep -qx 10 && tail -1 <<<'$out' | grep -qx 'Value 0'"

# ---- 3d. The QML module from the prefix: under Qt's QML folder there, found through the package,
# its four types loaded by the other project's quick_check, checked, and their frame grabbed.
if [[ -d $build/qml/Sevlit ]]; then
  qmldir=$(find "$P" -path '*/qml/Sevlit/qmldir' | head -1)
  e2e_check "the QML module under qt6/qml ($qmldir)" grep -q "/qt6/qml/Sevlit/qmldir$" <<<"$qmldir"
  e2e_check "find_package names its folder" grep -q "Sevlit QML modules: ${qmldir%/Sevlit/qmldir}$" "$work/host.log"
  e2e_check "its plugin needs nothing from the build folder" \
    bash -c "! readelf -d '${qmldir%/qmldir}/libsevlit_quick.so' | grep -q '$build'"
  out=$(QT_QPA_PLATFORM=offscreen "$work/host-build/quick_check" "$here/quick_check.qml" 2>&1)
  printf '%s\n' "$out" | sed 's/^/  quick_check: /'
  e2e_check "the installed plugin was loaded" grep -qx "plugin ${qmldir%/qmldir}/libsevlit_quick.so" <<<"$out"
  e2e_check "Ind, Num, Punct, Sec: their properties, a refusal, the segments' colours on the frame" \
    bash -c "grep -qx ok <<<\"\$1\" && grep -qx '11 probes on a 420x60 frame' <<<\"\$1\"" _ "$out"
fi

# ---- 4. tilvo from the prefix, under the window manager.
"$P/bin/tilvo" >"$work/tilvo.log" 2>&1 &
tilvo=$!
win=$(e2e_window Form1 20 "$tilvo")
e2e_check "tilvo from the prefix shows its window" test -n "$win"
if [[ -n $win ]]; then
  sleep 1.5
  e2e_shot "$win" install-tilvo.png
  e2e_check "it loaded the installed library" grep -q "$P/lib/sevlit/Sevlit.ocx" "/proc/$tilvo/maps"
  e2e_check "and the installed libplatform" grep -q "$P/lib/libplatform.so" "/proc/$tilvo/maps"
  e2e_check "and the installed widget library" grep -q "$P/lib/libsevlitwidgets.so" "/proc/$tilvo/maps"
  e2e_check "and nothing from the build folder" bash -c "! grep -q '$build/' /proc/$tilvo/maps"
  wait "$tilvo"
  status=$?
  e2e_check "it ends by itself with status 0 (got $status)" test "$status" = 0
else
  cat "$work/tilvo.log"
  kill "$tilvo" 2>/dev/null
fi

# ---- 5. The about box, from the host of the other project.
"$work/host-build/host" about >"$work/about.log" 2>&1 &
host=$!
box=$(e2e_window "Гливер" 20 "$host")
e2e_check "About shows the box \"Гливер\"" test -n "$box"
if [[ -n $box ]]; then
  sleep 1
  e2e_shot "$box" install-about-box.png
  e2e_shot root install-about-screen.png
  eval "$(xdotool getwindowgeometry --shell "$box")"
  e2e_check "client 3600 x 1950 twips, 240 x 130 at 96 DPI (got ${WIDTH}x$HEIGHT)" \
    test "$WIDTH" = 240 -a "$HEIGHT" = 130
  hints=$(xprop -id "$box" WM_NORMAL_HINTS)
  e2e_check "not resizable" bash -c "grep -q 'minimum size: 240 by 130' <<<'$hints' && grep -q 'maximum size: 240 by 130' <<<'$hints'"
  e2e_check "out of the taskbar" bash -c "xprop -id $box _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
  e2e_check "a dialog's frame with a title bar" bash -c "xprop -id $box _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG"
  # Motif hints: functions move and close only (0x24), decorations border, title and menu (0x1a).
  motif=$(xprop -id "$box" _MOTIF_WM_HINTS | awk -F'= ' '{print $2}')
  e2e_check "no minimise or maximise box (hints $motif)" test "$motif" = "0x3, 0x24, 0x1a, 0x0, 0x0"
  e2e_check "its own icon (32 and 16 pixels)" bash -c "xprop -id $box _NET_WM_ICON | grep -q 'Icon (32 x 32)' && xprop -id $box _NET_WM_ICON | grep -q 'Icon (16 x 16)'"
  e2e_check "About has not returned while the box is up" bash -c "! grep -q 'about returned' '$work/about.log'"
  xdotool windowactivate --sync "$box" key --clearmodifiers alt+F4
  for _ in $(seq 50); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$host" 2>/dev/null; then
    e2e_fail "the box closes with alt+F4"
    kill "$host"
  fi
  wait "$host"
  status=$?
  e2e_check "About returned once the box was closed, and the host ended (status $status)" \
    bash -c "test $status = 0 && grep -q 'about returned' '$work/about.log'"
else
  cat "$work/about.log"
  kill "$host" 2>/dev/null
fi

kill "$E2E_WM" 2>/dev/null
e2e_finish
