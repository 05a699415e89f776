#!/usr/bin/env bash
# What the window manager does to tilvo: Alt+F4 on the main window ends it with status 0, counting
# or held; Alt+F4 on the about or the extended window brings the main window back; a drag with
# the right or the middle button moves the window by the pointer's whole offset, and the next
# left click on the background still holds the countdown.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"
e2e_folders
e2e_register_sevlit "$build"

start_tilvo() {
  "$build/bin/tilvo" &
  TILVO=$!
  MAIN=$(e2e_window Form1 30 "$TILVO")
  [[ -n $MAIN ]] || e2e_fail "the main window appears"
}
# Waits up to $1 seconds for tilvo to end; sets STATUS (or "running") and SECS (since the last
# Alt+F4).
ended_within() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$TILVO" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$TILVO" 2>/dev/null; then
    STATUS=running
    kill "$TILVO"
    wait "$TILVO" 2>/dev/null
  else
    wait "$TILVO"
    STATUS=$?
  fi
  SECS=$(printf '%.1f' "$(echo "$(date +%s.%N) - $KEY_AT" | bc)")
}
geometry() { # window: sets X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
at() { # window x y: click at pixel x, y of the window
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.8
}
alt_f4() { # window: the window manager's close, from the keyboard
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
  KEY_AT=$(date +%s.%N)
  xdotool key alt+F4
  sleep 1
}
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# Held: the Close button stands left of where the number was (1800,2640 twips: x 120, y 176 px),
# a strip that is black while the number counts.
held() {
  e2e_shot "$MAIN" "$1"
  local lit
  lit=$(convert "$E2E_SHOTS/$1" -crop 50x33+120+176 +repage -threshold 10% -format '%[fx:mean]' info:)
  [[ $(echo "$lit > 0" | bc) == 1 ]]
}
type_command() { # text: replaces the main window's text box content with it (this also holds)
  at "$MAIN" 180 100
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  sleep 1
}

# 0. The window manager's bindings hold from the first key on. The first key from the test's own
# keyboard device switches the display's keyboard to it, and openbox then takes its keymap and
# its key bindings anew, while that key goes: an Alt+F4 sent then could slip past the binding to
# the window. The display comes with that switch made (e2e_in_display): a key now switches none.
# True when xinput, once it reports the pointer's moves (it listens then), reports the key and
# no change of the keyboard's device with it.
no_keyboard_switch() {
  local events xi
  events=$(mktemp)
  stdbuf -oL xinput test-xi2 --root >"$events" 2>&1 &
  xi=$!
  for i in $(seq 50); do
    xdotool mousemove $((i % 2 + 1)) 1
    grep -q '(RawMotion)' "$events" && break
    sleep 0.1
  done
  xdotool key shift
  for _ in $(seq 50); do grep -q '(RawKeyRelease)' "$events" && break; sleep 0.1; done
  kill "$xi"
  wait "$xi" 2>/dev/null
  local ok=1
  grep -q '(RawKeyRelease)' "$events" || { echo "xinput reported no key"; ok=0; }
  grep -q 'XIKeyClass' "$events" && ok=0
  rm -f "$events"
  ((ok))
}
if command -v xinput >/dev/null; then
  e2e_check "a key switches the keyboard to no other device" no_keyboard_switch
else
  e2e_fail "xinput is not installed (run scripts/setup.sh)"
fi

# 1. Alt+F4 while counting: the collapse, then the end.
start_tilvo
if [[ -n $MAIN ]]; then
  sleep 1
  alt_f4 "$MAIN"
  ended_within 8
  e2e_check "Alt+F4 while counting ends tilvo with status 0 (got $STATUS after $SECS s)" test "$STATUS" = 0
fi

# 2. Drags with the right and the middle button, each followed by a left click that holds;
# then Alt+F4 while held.
start_tilvo
if [[ -n $MAIN ]]; then
  sleep 1
  for button in 3 2; do
    geometry "$MAIN"
    x0=$X y0=$Y
    # A press on the background (40,195 px: below the text box, left of the number).
    xdotool mousemove $((X + 40)) $((Y + 195)) mousedown $button
    for _ in $(seq 10); do
      xdotool mousemove_relative -- 10 5
      sleep 0.05
    done
    xdotool mouseup $button
    sleep 0.8
    geometry "$MAIN"
    e2e_check "a drag with button $button by (100, 50) moves the window by ($((X - x0)), $((Y - y0)))" \
      test $((X - x0)) = 100 -a $((Y - y0)) = 50
    if held tilvo-wm-dragged-$button.png; then
      e2e_fail "the drag with button $button held the countdown by itself"
    fi
  done
  at "$MAIN" 40 195
  sleep 0.5
  e2e_check "a left click on the background after the drags holds the countdown" held tilvo-wm-held.png
  alt_f4 "$MAIN"
  ended_within 8
  e2e_check "Alt+F4 while held ends tilvo with status 0 (got $STATUS after $SECS s)" test "$STATUS" = 0
fi

# 3. Alt+F4 on the about window and on the extended window: the main window comes back.
start_tilvo
if [[ -n $MAIN ]]; then
  type_command about
  ABOUT=$(e2e_window About 10)
  e2e_check "\"about\" opens the about window" test -n "$ABOUT"
  if [[ -n $ABOUT ]]; then
    at "$ABOUT" 120 24 # "О программе.": Alt+F4 also closes from a page
    alt_f4 "$ABOUT"
    e2e_check "Alt+F4 on the about window shows the main window again" visible Form1
    e2e_check "and the about window is gone" bash -c "! xdotool search --onlyvisible --name '^About\$' | grep -q ."
  fi
  type_command expand
  EXT=$(e2e_window Form2 10)
  e2e_check "\"expand\" opens the extended window" test -n "$EXT"
  if [[ -n $EXT ]]; then
    alt_f4 "$EXT"
    e2e_check "Alt+F4 on the extended window shows the main window again" visible Form1
    e2e_check "and the extended window is gone" bash -c "! xdotool search --onlyvisible --name '^Form2\$' | grep -q ."
    e2e_shot "$MAIN" tilvo-wm-back.png
  fi
  e2e_check "tilvo is still running" kill -0 "$TILVO"
  alt_f4 "$MAIN"
  ended_within 8
  e2e_check "and Alt+F4 then ends it with status 0 (got $STATUS after $SECS s)" test "$STATUS" = 0
fi
kill "$E2E_WM" 2>/dev/null
e2e_finish
