#!/usr/bin/env bash
# Qt Designer itself under openbox, with this build's plugin: a form with a Sec whose StartTime is
# 12:00:00; the user selects Sec1, filters the property editor to StartTime, clicks its value and
# appends a 2. Nothing is checked while they type; Return brings up Sec's message once; the form
# saved afterwards holds what the control took, 00:00:00. Designer's window layout is its own
# default on a fresh profile at 1280 x 1024, where the clicks below land. Screenshots go to
# $E2E_SHOTS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
e2e_need_display_tools
designer_bin=/usr/lib/qt6/bin/designer
if [[ ! -x $designer_bin ]]; then
  echo "SKIP: Qt Designer is not installed (run scripts/setup.sh)"
  exit 0
fi
build=${TEST_BINARY_DIR:?TEST_BINARY_DIR is not set}
if grep -q '^TILVO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  # Designer is no sanitizer build: it cannot load a plugin built with one. designer_typing_test
  # runs Designer's components with the plugin in that build.
  echo "SKIP: a sanitizer build's plugin does not load into Designer"
  exit 0
fi
e2e_in_display "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Designer looks for plugins in Qt's own folder too, where a Sevlit package may have put another
# build of the plugin. A copy of Designer whose plugin folder has Qt's plugins and this build's
# Designer plugin only.
mkdir -p "$work/bin" "$work/plugins/designer" "$work/home"
cp "$designer_bin" "$work/bin/designer"
qt_plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
for d in "$qt_plugins"/*; do
  [[ $(basename "$d") == designer ]] || ln -s "$d" "$work/plugins/"
done
ln -s "$build/plugins/designer/libsevlit_designer.so" "$work/plugins/designer/"
printf '[Paths]\nPrefix=/usr\nPlugins=%s\n' "$work/plugins" >"$work/bin/qt.conf"

cat >"$work/form.ui" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>120</height></rect></property>
  <widget class="sevlit::Sec" name="Sec1">
   <property name="geometry"><rect><x>20</x><y>20</y><width>177</width><height>39</height></rect></property>
   <property name="StartTime"><string>12:00:00</string></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>sevlit::Sec</class><extends>QWidget</extends><header>sevlit/stopwatch.h</header></customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
EOF

boxes() { xdotool search --onlyvisible --name "^Индикатор" 2>/dev/null | wc -l; }
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.6
}

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$work/bin/designer" "$work/form.ui" \
  >"$work/designer.log" 2>&1 &
pid=$!
win=$(e2e_window "Qt Designer" 30 "$pid")
e2e_check "Designer comes up" test -n "$win"
if [[ -n $win ]]; then
  sleep 2
  e2e_focus "$win"
  click 826 168 # Sec1 in the object inspector
  click 972 406 # the property editor's filter
  xdotool type --delay 40 StartTime
  sleep 0.8
  click 1045 492 # StartTime's value
  xdotool key End
  xdotool type --delay 100 2
  sleep 1
  e2e_shot root designer-typing.png
  e2e_check "nothing is checked while the user types" test "$(boxes)" -eq 0
  xdotool key Return
  for _ in $(seq 30); do [[ $(boxes) -gt 0 ]] && break; sleep 0.1; done
  sleep 0.5
  e2e_check "Return brings up Sec's message once" test "$(boxes)" -eq 1
  box=$(xdotool search --onlyvisible --name "^Индикатор" 2>/dev/null | head -1)
  if [[ -n $box ]]; then
    e2e_focus "$box"
    xdotool key Return
    sleep 0.8
  fi
  e2e_check "and no other comes after it" test "$(boxes)" -eq 0
  e2e_shot root designer-committed.png
  e2e_focus "$win"
  xdotool key ctrl+s
  for _ in $(seq 30); do grep -q '00:00:00' "$work/form.ui" && break; sleep 0.1; done
  saved=$(tr -d '\n ' <"$work/form.ui" | grep -o 'name="StartTime"><string>[^<]*' | sed 's/.*<string>//')
  e2e_check "the form holds what the control took (saved: $saved)" test "$saved" = 00:00:00
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
e2e_finish
