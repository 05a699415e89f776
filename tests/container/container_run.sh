#!/usr/bin/env bash
# The test container on a real display under openbox, driven from the keyboard as a developer
# drives it: a Sevlit.Num and a Sevlit.Sec inserted, their property pages filled and applied,
# a class that is not registered refused with a message, the arrangement saved; started again on
# the saved file, it holds every setting: saved once more, the file comes out the same.
# Screenshots of the container and of a property sheet go to $E2E_SHOTS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"

build=${TEST_BINARY_DIR:?TEST_BINARY_DIR is not set}
e2e_own_registry_with_sevlit "$build"

file=$work/arrangement.txt
title="Тестовый контейнер — arrangement.txt"

key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}
type_text() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}
# The whole text of the focused field replaced by $1.
fill() {
  key ctrl+a
  type_text "$1"
}
gone() { # window id: waits until it is closed
  for _ in $(seq 50); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

start_container() {
  "$build/bin/container" "$file" >>"$work/container.log" 2>&1 &
  PID=$!
  WIN=$(e2e_window "$title" 20)
  [[ -n $WIN ]] && e2e_focus "$WIN"
  sleep 0.5
}
# The keyboard to the main window, for its shortcuts.
to_main() { e2e_focus "$WIN"; }

stop_container() {
  to_main
  key ctrl+q
  for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$PID" 2>/dev/null; then
    e2e_fail "the container ends on Ctrl+Q"
    kill "$PID"
  fi
  wait "$PID" 2>/dev/null
}

insert() {
  to_main || return 1
  key ctrl+i
  local dialog
  dialog=$(e2e_window "Вставить элемент")
  [[ -n $dialog ]] || return 1
  e2e_focus "$dialog" || return 1
  type_text "$1"
  key Return
  gone "$dialog"
}

# Opens the property sheet of the selected control, whose class is $1; the sheet's focus starts
# on its buttons, and three Tabs bring it to the first field of the first page.
open_sheet() {
  to_main || return 1
  key shift+F4
  SHEET=$(e2e_window "Свойства: $1")
  [[ -n $SHEET ]] || return 1
  e2e_focus "$SHEET" || return 1
  sleep 0.5
  key Tab Tab Tab
}

# 1. A new arrangement.
start_container
e2e_check "the container's window appears" test -n "$WIN"
if [[ -z $WIN ]]; then
  cat "$work/container.log"
  e2e_finish
fi

e2e_check "Sevlit.Num is inserted" insert Sevlit.Num
if open_sheet Num; then
  # Число: Min, then Max, then Value. Value is checked against the bounds before this apply,
  # 0 to 100, so 42 goes through.
  fill 5
  key Tab
  fill 500
  key Tab
  fill 42
  e2e_shot "$SHEET" container-sheet-num.png
  key Return
  e2e_check "OK applies the Число page and closes the sheet" gone "$SHEET"
else
  e2e_fail "the property sheet of Num1 opens"
fi

e2e_check "Sevlit.Sec is inserted" insert Sevlit.Sec
if open_sheet Sec; then
  # Секундомер: chkSecOn, then StartTime.
  key Tab
  fill 12:34:56
  e2e_shot "$SHEET" container-sheet-sec.png
  key Return
  e2e_check "OK applies the Секундомер page" gone "$SHEET"
else
  e2e_fail "the property sheet of Sec1 opens"
fi

# A class that is not registered: the container says so and goes on.
to_main
key ctrl+i
dialog=$(e2e_window "Вставить элемент")
[[ -n $dialog ]] && e2e_focus "$dialog"
type_text Sevlit.Nothing
key Return
problem=$(e2e_window "Тестовый контейнер" 5)
e2e_check "a class that is not registered gives a message" test -n "$problem"
[[ -n $problem ]] && e2e_shot "$problem" container-not-registered.png
[[ -n $problem ]] && e2e_focus "$problem"
key Return
[[ -n $problem ]] && e2e_check "the message closes" gone "$problem"

to_main
key ctrl+s
sleep 0.5
e2e_shot "$WIN" container-main.png
e2e_check "Ctrl+S writes the arrangement" test -s "$file"
for line in '[control]' 'class = "Sevlit.Num"' 'name = "Num1"' 'Min = 5' 'Max = 500' 'Value = 42' \
  'class = "Sevlit.Sec"' 'name = "Sec1"' 'StartTime = "12:34:56"'; do
  e2e_check "the file holds: $line" grep -qxF -- "$line" "$file"
done
e2e_check "and nothing of the refused class" bash -c "! grep -q Nothing '$file'"
stop_container
cp "$file" "$work/first.txt" 2>/dev/null

# 2. Started again on the saved file: saved once more, nothing has changed.
start_container
e2e_check "the container opens the saved file" test -n "$WIN"
if [[ -n $WIN ]]; then
  e2e_shot "$WIN" container-loaded.png
  rm -f "$file"
  to_main
  key ctrl+s
  for _ in $(seq 30); do [[ -s $file ]] && break; sleep 0.1; done
  e2e_check "every setting is back (the second save is the same file)" cmp "$work/first.txt" "$file"
  if ! cmp -s "$work/first.txt" "$file"; then
    diff "$work/first.txt" "$file"
  fi
  stop_container
fi

if grep -q . "$work/container.log"; then
  echo "container output:"
  cat "$work/container.log"
fi
echo "screenshots: $E2E_SHOTS/container-*.png"
kill "$E2E_WM" 2>/dev/null
e2e_finish
