#!/usr/bin/env bash
# tilvo on two monitors side by side (one 2560 x 1024 screen, split into two of 1280 x 1024):
# the main window opens centred on the first; left there, its collapse is centred there; dragged
# onto the second, its collapse is centred on the second, where it stands, to the end.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools xrandr xsetroot xwininfo import
E2E_SCREEN=2560x1024x24 e2e_in_display "$@"
e2e_folders
e2e_own_registry_with_sevlit "$build"

xrandr --setmonitor LEFT 1280/338x1024/270+0+0 screen >/dev/null &&
  xrandr --setmonitor RIGHT 1280/338x1024/270+1280+0 none >/dev/null
monitors=$(xrandr --listmonitors | head -1)
e2e_check "the screen is two monitors ($monitors)" test "$monitors" = "Monitors: 2"
xsetroot -solid '#808080'

place() { # window: sets X Y W H, the client window's place on the screen
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  X=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
  W=$(awk '/Width:/{print $2}' <<<"$info")
  H=$(awk '/Height:/{print $2}' <<<"$info")
}
near() { test $(($1 - $2)) -ge -1 -a $(($1 - $2)) -le 1; }
within2() { test $(($1 - $2)) -ge -2 -a $(($1 - $2)) -le 2; }

# Each case: the monitor that the window is on when it collapses, by the left edge of it.
for monitor in 0 1280; do
  "$build/bin/tilvo" 2>"$work/tilvo.err" &
  TILVO=$!
  MAIN=$(e2e_window Form1 30 "$TILVO")
  if [[ -z $MAIN ]]; then
    e2e_fail "the main window appears"
    continue
  fi
  sleep 1
  place "$MAIN"
  e2e_check "the main window opens centred on the first monitor (got $X,$Y)" near $((2 * X + W)) 1280
  if ((monitor > 0)); then
    # Dragged by its background (40,195 px: below the text box, left of the number).
    xdotool mousemove $((X + 40)) $((Y + 195)) mousedown 1
    for _ in $(seq 16); do
      xdotool mousemove_relative -- 80 0
      sleep 0.03
    done
    xdotool mouseup 1
    sleep 0.8
    place "$MAIN"
    e2e_check "dragged onto the second monitor (got $X,$Y)" test "$X" -ge 1280
    # The windows that it opens open there too, centred: the extended one by "expand" typed in
    # its text box (a click there holds the countdown), the about one by " about " typed in
    # the extended one. The about window's "Закрыть." (8,128 px) brings the main one back.
    xdotool mousemove $((X + 100)) $((Y + 60)) click 1
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 40 expand
    for title in Form2 About; do
      win=$(e2e_window $title 10)
      if [[ -z $win ]]; then
        e2e_fail "the window $title opens"
        break
      fi
      sleep 0.5
      place "$win"
      e2e_check "$title opens centred on the second monitor (got ${W}x$H+$X+$Y)" \
        near $((2 * X + W)) $((2 * 1280 + 1280))
      [[ $title == Form2 ]] && xdotool type --delay 40 " about "
    done
    [[ -n $win ]] && xdotool mousemove $((X + 120)) $((Y + 144)) click 1
    MAIN=$(e2e_window Form1 10 "$TILVO")
    sleep 0.5
    place "$MAIN"
    e2e_check "the main window comes back on the second monitor (got $X,$Y)" test "$X" -ge 1280
  fi
  # Held by a click on the background, then closed: the collapse, at once.
  place "$MAIN"
  xdotool mousemove $((X + 40)) $((Y + 195)) click 1
  sleep 0.6
  xdotool mousemove $((X + 190)) $((Y + 192)) click 1
  last="" shot=0 astray=""
  while kill -0 "$TILVO" 2>/dev/null; do
    if place "$MAIN" && ((H <= 2)); then
      last="$X $Y $W $H"
      # About its centre, within a pixel: xdotool reads the size and the place with two
      # requests, and between them the line may take a step (20 twips narrower, 10 further
      # right), so that a read can pair one step's width with the step before's left.
      within2 $((2 * X + W)) $((2 * monitor + 1280)) || astray+=" ${W}@$X"
      if ((shot == 0)); then
        shot=1
        mkdir -p "$E2E_SHOTS"
        timeout 20 import -window root "$E2E_SHOTS/tilvo-monitors-$monitor.png"
      fi
    fi
    sleep 0.02
  done
  read -r X Y W H <<<"$last"
  e2e_check "the collapse's line is seen (last $W x $H at $X,$Y)" test -n "$last"
  if [[ -n $last ]]; then
    e2e_check "the line is centred on the monitor at $monitor (its centre at $((X + W / 2)))" \
      within2 $((2 * X + W)) $((2 * monitor + 1280))
    e2e_check "at the height of the window's centre (top $Y)" test "$Y" -ge 480 -a "$Y" -le 512
    e2e_check "every line seen on the way is centred (off centre:${astray:- none})" test -z "$astray"
  fi
  wait "$TILVO"
  status=$?
  e2e_check "tilvo ends with status 0 (got $status)" test "$status" = 0
done
kill "$E2E_WM" 2>/dev/null
e2e_finish
