#!/usr/bin/env bash
# tilvo end to end, as a user meets it: started by the README's run command under a real window
# manager, it shows a frameless, topmost, centred window out of the taskbar; left alone it ends
# by itself about 20 seconds later; a click in its text box holds it open until "Закрыть".
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"
e2e_folders
export BUILD_DIR=$build
log=$(mktemp)

start_tilvo() {
  # The README's run command: installs what is missing, builds, registers, starts.
  bash "$src/scripts/tilvo.sh" >"$log" 2>&1 &
  TILVO=$!
  # The first start may have to build; the window then comes within seconds.
  WIN=$(e2e_window Form1 300 "$TILVO")
  START=$(date +%s.%N)
}

# Waits for tilvo to end; sets STATUS and SECS (how long it ran since its window appeared).
wait_tilvo() {
  wait "$TILVO"
  STATUS=$?
  SECS=$(echo "$(date +%s.%N) - $START" | bc)
}

# 1. Left alone.
start_tilvo
e2e_check "the main window appears" test -n "$WIN"
[[ -z $WIN ]] && cat "$log"
if [[ -n $WIN ]]; then
  sleep 1.5
  e2e_shot "$WIN" tilvo-main.png
  e2e_shot root tilvo-screen.png
  state=$(xprop -id "$WIN" _NET_WM_STATE)
  e2e_check "topmost (_NET_WM_STATE_ABOVE)" grep -q _NET_WM_STATE_ABOVE <<<"$state"
  e2e_check "out of the taskbar (_NET_WM_STATE_SKIP_TASKBAR)" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state"
  read -r x y w h < <(xdotool getwindowgeometry --shell "$WIN" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}')
  # 5775 x 3270 twips at 96 DPI is 385 x 218 pixels.
  e2e_check "size 385 x 218 (got ${w}x${h})" test "$w" = 385 -a "$h" = 218
  e2e_check "centred (got $x,$y)" test $((x - (1280 - w) / 2)) -ge -1 -a $((x - (1280 - w) / 2)) -le 1 -a $((y - (1024 - h) / 2)) -ge -1 -a $((y - (1024 - h) / 2)) -le 1
  # _MOTIF_WM_HINTS: flags, functions, decorations, ...; decorations 0 is no frame at all.
  decorations=$(xprop -id "$WIN" _MOTIF_WM_HINTS 2>/dev/null | awk -F'= ' '{split($2, f, ", "); print f[3]}')
  e2e_check "frameless (decorations $decorations)" test "$decorations" = 0x0
  wait_tilvo
  e2e_check "ends by itself with status 0 (got $STATUS)" test "$STATUS" = 0
  # 20 ticks and the collapse (about 2 s here; more on a slow, busy machine).
  e2e_check "after about 20 s plus the collapse (got $SECS s)" test "$(echo "$SECS >= 19.5 && $SECS <= 30" | bc)" = 1
fi

# 2. A click in the text box holds it; "Закрыть" ends it.
start_tilvo
if [[ -n $WIN ]]; then
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  sleep 1
  # Text1 lies at 120,480 twips (8,32 px) and is 369 x 137 px.
  xdotool mousemove $((X + 100)) $((Y + 80)) click 1
  sleep 24.5
  e2e_check "held open past 25 s" kill -0 "$TILVO"
  # The pointer off the text, so that the picture shows the law and not the text cursor.
  xdotool mousemove 0 0
  sleep 0.3
  e2e_shot "$WIN" tilvo-held.png
  # The Close button: 1800,2640 twips, 2175 x 495: its centre is at 192,192 px.
  CLICK=$(date +%s.%N)
  xdotool mousemove $((X + 192)) $((Y + 192)) click 1
  for _ in $(seq 200); do kill -0 "$TILVO" 2>/dev/null || break; sleep 0.1; done
  wait_tilvo
  e2e_check "\"Закрыть\" ends it with status 0 (got $STATUS after $SECS s)" test "$STATUS" = 0
  after=$(echo "$(date +%s.%N) - $CLICK" | bc)
  e2e_check "at once: the collapse and the end ($after s after the click)" test "$(echo "$after < 10" | bc)" = 1
else
  e2e_fail "the main window appears the second time"
  cat "$log"
fi
kill "$E2E_WM" 2>/dev/null
e2e_finish
