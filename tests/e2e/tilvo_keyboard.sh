#!/usr/bin/env bash
# tilvo's text boxes under a real window manager, keyboard and mouse as a user has them: a middle
# click pastes the primary selection and, when no program owns one (right after log-on), does
# nothing and tilvo lives on; each window opens with the keyboard in its text box, so that
# "expand" and then " about ", typed without a click, open the extended and then the about window.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools xclip
e2e_in_display "$@"
e2e_folders
e2e_own_registry_with_sevlit "$build"

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
middle_click() { # window x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 2
  sleep 0.5
}

e2e_start_tilvo

# 1. No program owns the primary selection: a middle click in Text1 (8,32 px; 369 x 137) pastes
# nothing, and tilvo lives.
e2e_check "no owner of the primary selection" bash -c "! timeout 5 xclip -o -selection primary >/dev/null 2>&1"
for _ in 1 2 3 4; do middle_click "$MAIN" 100 60; done
e2e_check "tilvo lives after middle clicks with nothing to paste" kill -0 "$TILVO"
[[ -z $(visible Form1) ]] && e2e_finish

# 2. The keyboard, with no click: "expand" in the main window, then " about " in the extended one.
e2e_focus "$MAIN" || e2e_fail "the main window takes the keyboard"
xdotool key ctrl+a
xdotool type --delay 40 expand
EXT=$(e2e_window Form2 10)
e2e_check "\"expand\" typed without a click opens the extended window" test -n "$EXT"
if [[ -n $EXT ]]; then
  # Its text box too: the selection that "expand" was typed over goes to a program that ends
  # once it is read, so that no program owns one, and middle clicks there paste nothing.
  printf x | xclip -selection primary -loops 1
  timeout 5 xclip -o -selection primary >/dev/null 2>&1
  e2e_check "no owner of the primary selection again" bash -c "! timeout 5 xclip -o -selection primary >/dev/null 2>&1"
  for _ in 1 2; do middle_click "$EXT" 100 60; done
  e2e_check "tilvo lives after middle clicks in the extended window's text box" kill -0 "$TILVO"
  e2e_focus "$EXT" || e2e_fail "the extended window takes the keyboard"
  xdotool type --delay 40 " about "
  ABOUT=$(e2e_window About 10)
  e2e_check "\" about \" typed there without a click opens the about window" test -n "$ABOUT"
  e2e_check "the extended window stays open" test -n "$(visible Form2)"
  e2e_check "and nothing came to the main window, which stays hidden" test -z "$(visible Form1)"
  # The about window, with the keyboard on its first button ("Об авторе.", framed).
  [[ -n $ABOUT ]] && sleep 0.5 && e2e_shot "$ABOUT" tilvo-keyboard-about.png
  # Back to the main window: the about window's "Закрыть." (120,1920 twips: 8,128 px).
  if [[ -n $ABOUT ]]; then
    eval "$(xdotool getwindowgeometry --shell "$ABOUT")"
    xdotool mousemove $((X + 120)) $((Y + 144)) click 1
  fi
fi
MAIN=$(e2e_window Form1 10 "$TILVO")
e2e_check "the main window is back" test -n "$MAIN"

# 3. With a selection owned elsewhere, the middle click pastes it: into an emptied Text1, the
# word "about", which opens the about window.
if [[ -n $MAIN ]]; then
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  xdotool mousemove $((X + 100)) $((Y + 60)) click 1 # holds the countdown, too
  sleep 0.3
  xdotool key ctrl+a BackSpace
  printf about | xclip -selection primary
  sleep 0.3
  middle_click "$MAIN" 100 60
  e2e_check "a middle click pastes the primary selection (\"about\" opens the about window)" \
    test -n "$(e2e_window About 10 "$TILVO")"
fi
e2e_check "tilvo is still running" kill -0 "$TILVO"
kill "$TILVO" 2>/dev/null
kill "$E2E_WM" 2>/dev/null
e2e_finish
