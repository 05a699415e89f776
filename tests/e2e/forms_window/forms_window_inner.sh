#!/usr/bin/env bash
# Runs inside Xvfb (forms_window_test.sh starts it): $1 the demo program, $2 a work folder.
set -uo pipefail
demo=$1
work=$2
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
pass() { echo "ok: $*"; }

# The visible window with this exact title; waits up to 10 s.
window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [[ -n $id ]] && break
    sleep 0.1
  done
  echo "$id"
}

# Sets X Y WIDTH HEIGHT of a window (root coordinates of its client area).
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# Waits until the window stands at x y (up to 5 s); true if it does.
stands_at() {
  for _ in $(seq 50); do
    geometry "$1"
    ((X == $2 && Y == $3)) && return 0
    sleep 0.1
  done
  return 1
}

near() { local d=$(($1 - $2)); ((d >= -$3 && d <= $3)); }

drag() { # x y dx dy [pause]: press, move in two steps, release, with a pause between steps
  local pause=${5:-0}
  xdotool mousemove "$1" "$2" mousedown 1 sleep "$pause" \
    mousemove $(($1 + $3 / 3)) $(($2 + $4 / 3)) sleep "$pause" \
    mousemove $(($1 + $3)) $(($2 + $4)) sleep "$pause" mouseup 1
}

start_demo() {
  "$demo" >"$work/demo.log" 2>&1 &
  app=$!
  form=$(window forms-demo-example)
  ordinary=$(window forms-demo-ordinary)
  if [[ -z $form || -z $ordinary ]]; then
    fail "the demo's windows did not appear"
    cat "$work/demo.log"
    exit 1
  fi
  sleep 0.5 # the first paint, the window manager's placement
}

# The X server starts afresh when its last client leaves, and a program that connects just then
# fails: one client stays connected throughout.
xprop -root -spy >/dev/null 2>&1 &
keeper=$!
trap 'kill "$keeper" 2>/dev/null' EXIT

# ---- With a window manager

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

start_demo
states=$(xprop -id "$form" _NET_WM_STATE)
[[ $states == *_NET_WM_STATE_ABOVE* ]] && pass "topmost" || fail "not above: $states"
[[ $states == *_NET_WM_STATE_SKIP_TASKBAR* ]] && pass "out of the taskbar" || fail "in the taskbar: $states"
ordinaryStates=$(xprop -id "$ordinary" _NET_WM_STATE)
[[ $ordinaryStates != *_NET_WM_STATE_ABOVE* ]] && pass "the ordinary window is not topmost" \
  || fail "ordinary window above: $ordinaryStates"

# Activating the ordinary window leaves the form above it.
xdotool windowactivate --sync "$ordinary" 2>/dev/null
sleep 0.3
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
formHex=$(printf '0x%x' "$form")
ordinaryHex=$(printf '0x%x' "$ordinary")
formAt=-1
ordinaryAt=-1
i=0
for w in $stacking; do
  [[ $((w)) == $((formHex)) ]] && formAt=$i
  [[ $((w)) == $((ordinaryHex)) ]] && ordinaryAt=$i
  i=$((i + 1))
done
((formAt > ordinaryAt && ordinaryAt >= 0)) && pass "above the active ordinary window" \
  || fail "stacking $stacking: form $formHex at $formAt, ordinary $ordinaryHex at $ordinaryAt"

geometry "$form"
near "$X" $(((1280 - WIDTH) / 2)) 1 && near "$Y" $(((1024 - HEIGHT) / 2)) 1 \
  && pass "centred at $X,$Y (${WIDTH}x$HEIGHT)" || fail "not centred: $X,$Y ${WIDTH}x$HEIGHT"
((WIDTH == 400 && HEIGHT == 280)) && pass "6000 x 4200 twips at 96 DPI" || fail "size ${WIDTH}x$HEIGHT"

import -window root "$work/forms_window.png"

# A drag at a person's pace: the window manager moves the window.
x0=$X
y0=$Y
drag $((x0 + 5)) $((y0 + 5)) 60 40 0.3
stands_at "$form" $((x0 + 60)) $((y0 + 40)) && pass "dragged by its background" \
  || fail "after a drag by the background it stands at $X,$Y, not $((x0 + 60)),$((y0 + 40))"

geometry "$form"
x1=$X
y1=$Y
drag $((x1 + 50)) $((y1 + 130)) 70 30 # on Text1
sleep 0.5
geometry "$form"
((X == x1 && Y == y1)) && pass "a drag on a control moves nothing" || fail "moved by a drag on Text1 to $X,$Y"

# A flick, released before the window manager's move can begin, still lands where the mouse
# went, and the window manager does not go on moving it afterwards.
drag $((x1 + 5)) $((y1 + 200)) -40 -20
stands_at "$form" $((x1 - 40)) $((y1 - 20)) && pass "a quick drag" \
  || fail "quick drag: $X,$Y, not $((x1 - 40)),$((y1 - 20))"
xdotool mousemove $((x1 + 300)) $((y1 + 300))
sleep 0.5
geometry "$form"
((X == x1 - 40 && Y == y1 - 20)) && pass "no move after the release" || fail "moved on to $X,$Y"

# The command "end" typed into the text box ends the program with status 0.
geometry "$form"
xdotool mousemove $((X + 50)) $((Y + 130)) click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 50 end
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  fail "the program did not end on its command"
  kill "$app"
else
  wait "$app"
  status=$?
  ((status == 0)) && pass "ended with status 0" || fail "ended with status $status"
fi
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null

# ---- Without a window manager: the window follows the mouse itself

start_demo
geometry "$form"
x0=$X
y0=$Y
drag $((x0 + 5)) $((y0 + 5)) 60 40
stands_at "$form" $((x0 + 60)) $((y0 + 40)) && pass "follows a drag without a window manager" \
  || fail "without a window manager it stands at $X,$Y, not $((x0 + 60)),$((y0 + 40))"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null

# ---- At 192 DPI the same design is twice as many pixels, still centred

QT_FONT_DPI=192 start_demo
geometry "$form"
((WIDTH == 800 && HEIGHT == 560)) && pass "6000 x 4200 twips at 192 DPI" || fail "at 192 DPI ${WIDTH}x$HEIGHT"
near "$X" $(((1280 - WIDTH) / 2)) 1 && near "$Y" $(((1024 - HEIGHT) / 2)) 1 \
  && pass "centred at 192 DPI" || fail "not centred at 192 DPI: $X,$Y"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null

# ---- A class that is not registered

FORMS_DEMO_LAMP=Nobody.Lamp "$demo" >"$work/bad.log" 2>&1
status=$?
message=$(cat "$work/bad.log")
((status == 3)) && [[ $message == *Nobody.Lamp* && $message == *Example* ]] \
  && pass "an unregistered class fails clearly: $message" || fail "status $status: $message"

echo "$fails failed"
((fails == 0))
