#!/usr/bin/env bash
# tilvo's typed commands end to end: "about" opens the about window (menu, program page, back,
# close: the main window again), "expand" opens the extended window, whose ">>" shows a new law.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"
e2e_folders
e2e_register_sevlit "$build"
e2e_start_tilvo

at() { # window x y: click at pixel x, y of the window's client area
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.8
}
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
type_command() { # text: replaces the main window's text box content with it
  at "$MAIN" 180 100 # in Text1; this also holds the countdown
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  sleep 1
}

type_command about
ABOUT=$(e2e_window About 10)
e2e_check "\"about\" opens the about window" test -n "$ABOUT"
e2e_check "and hides the main window" bash -c "! xdotool search --onlyvisible --name '^Form1\$' | grep -q ."
if [[ -n $ABOUT ]]; then
  e2e_shot "$ABOUT" tilvo-about-menu.png
  state=$(xprop -id "$ABOUT" _NET_WM_STATE)
  e2e_check "the about window is out of the taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state"
  at "$ABOUT" 120 24 # "О программе."
  e2e_shot "$ABOUT" tilvo-about-program.png
  # Over the page's text box (120,480 twips: 8,32 px; 225 x 89 px) the pointer is our red
  # exclamation mark, as the X server reports it.
  eval "$(xdotool getwindowgeometry --shell "$ABOUT")"
  xdotool mousemove $((X + 120)) $((Y + 80))
  sleep 0.5
  pointer=$("$build/tests/cursor_probe" "$E2E_SHOTS/tilvo-about-pointer.png")
  flat() { convert "$1" -background magenta -flatten "$2"; }
  flat "$src/viewer/resources/pointer.png" "$E2E_SHOTS/pointer-expected.png"
  flat "$E2E_SHOTS/tilvo-about-pointer.png" "$E2E_SHOTS/pointer-shown.png"
  e2e_check "the pointer over the page is the red exclamation mark ($pointer)" \
    compare -metric AE "$E2E_SHOTS/pointer-expected.png" "$E2E_SHOTS/pointer-shown.png" null: 2>/dev/null
  e2e_check "with its hot spot at its centre" test "$pointer" = "32x32 hot 16,16"
  e2e_check "the program page differs from the menu" \
    bash -c "! compare -metric AE '$E2E_SHOTS/tilvo-about-menu.png' '$E2E_SHOTS/tilvo-about-program.png' null: 2>/dev/null"
  at "$ABOUT" 120 144 # "Закрыть." of the page: back to the menu
  e2e_shot "$ABOUT" tilvo-about-back.png
  e2e_check "back in the menu" compare -metric AE "$E2E_SHOTS/tilvo-about-menu.png" "$E2E_SHOTS/tilvo-about-back.png" null:
  at "$ABOUT" 120 144 # "Закрыть." of the menu: close
  sleep 1
  e2e_check "closing shows the main window again" visible Form1
  e2e_check "and the about window is gone" bash -c "! xdotool search --onlyvisible --name '^About\$' | grep -q ."
fi

type_command expand
EXT=$(e2e_window Form2 10)
e2e_check "\"expand\" opens the extended window" test -n "$EXT"
if [[ -n $EXT ]]; then
  e2e_shot "$EXT" tilvo-expand-empty.png
  at "$EXT" 276 192 # ">>"
  sleep 1
  e2e_shot "$EXT" tilvo-expand-law.png
  e2e_check "\">>\" shows a law" \
    bash -c "! compare -metric AE '$E2E_SHOTS/tilvo-expand-empty.png' '$E2E_SHOTS/tilvo-expand-law.png' null: 2>/dev/null"
  at "$EXT" 160 192 # "Закрыть"
  sleep 1
  e2e_check "closing the extended window shows the main window again" visible Form1
fi
e2e_check "tilvo is still running" kill -0 "$TILVO"
kill "$TILVO" 2>/dev/null
kill "$E2E_WM" 2>/dev/null
e2e_finish
