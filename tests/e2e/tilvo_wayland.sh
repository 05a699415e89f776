#!/usr/bin/env bash
# tilvo on a Wayland session, under a headless weston. With XWayland there, tilvo goes through it:
# an X11 client, centred, 385 x 218, frameless, ending by itself with status 0 (weston's window
# manager keeps no _NET_WM_STATE and has no taskbar, so topmost and the taskbar are not seen from
# here; nor can input be sent: its XWayland has no seat). With no XWayland, tilvo runs natively:
# its window drawn, nothing on stderr, the end with status 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_tools weston Xwayland weston-screenshooter xdotool xprop xwininfo xwd convert
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null; then
  echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland; run scripts/setup.sh)"
  exit 0
fi
e2e_folders
work=$(mktemp -d)
WESTON=""
cleanup() {
  [[ -n $WESTON ]] && kill "$WESTON" 2>/dev/null && wait "$WESTON" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=${XDG_DATA_HOME:-$work/data}
e2e_register_sevlit "$build"

# A session as a Wayland desktop gives it: the compositor's socket in a runtime folder of 0700.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime XDG_SESSION_TYPE=wayland
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts weston (with XWayland if $1 is --xwayland); sets SOCKET, and XDISPLAY to XWayland's.
start_weston() {
  SOCKET=tilvo-e2e-$$-$((++WESTONS))
  XDISPLAY=""
  local log=$work/$SOCKET.log
  # --debug lets weston-screenshooter read the output.
  weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --no-config \
    --debug --socket="$SOCKET" --log="$log" "$@" >/dev/null 2>&1 &
  WESTON=$!
  for _ in $(seq 100); do
    if [[ -S $XDG_RUNTIME_DIR/$SOCKET ]]; then
      [[ $* != *--xwayland* ]] && return 0
      XDISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log")
      [[ -n $XDISPLAY ]] && return 0
    fi
    sleep 0.1
  done
  e2e_fail "weston starts ($*)"
  cat "$log"
  return 1
}
stop_weston() {
  kill "$WESTON" 2>/dev/null
  wait "$WESTON" 2>/dev/null
  WESTON=""
}
WESTONS=0

# The compositor's whole output, as a PNG in the screenshots folder.
weston_shot() {
  mkdir -p "$E2E_SHOTS"
  rm -f "$work"/wayland-screenshot-*.png
  (cd "$work" && WAYLAND_DISPLAY=$SOCKET timeout 10 weston-screenshooter >/dev/null 2>&1)
  local shot
  shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -1)
  [[ -n $shot ]] && mv "$shot" "$E2E_SHOTS/$1"
}

# The box of pure black on the output below weston's panel (tilvo's background), as WxH+X+Y.
black_box() {
  convert "$E2E_SHOTS/$1" -crop 1280x992+0+32 +repage -alpha off -fill white +opaque '#000000' \
    -format '%@' info: 2>/dev/null
}

# Starts tilvo in the session as it stands; its stderr goes to $work/tilvo.err.
start_tilvo() {
  "$build/bin/tilvo" 2>"$work/tilvo.err" &
  TILVO=$!
}
wait_tilvo() {
  wait "$TILVO"
  STATUS=$?
  SECS=$(echo "$(date +%s.%N) - $START" | bc)
}

# 1. Wayland with XWayland: tilvo asks for X11 by itself.
if start_weston --xwayland; then
  export WAYLAND_DISPLAY=$SOCKET DISPLAY=$XDISPLAY
  start_tilvo
  WIN=$(e2e_window Form1 30 "$TILVO")
  START=$(date +%s.%N)
  e2e_check "on Wayland with XWayland, the main window is an X11 window (display $XDISPLAY)" test -n "$WIN"
  if [[ -n $WIN ]]; then
    sleep 1.5
    e2e_shot "$WIN" tilvo-xwayland-main.png
    weston_shot tilvo-xwayland-screen.png
    # weston frames every X11 window, so xdotool's geometry is off by the frame: the absolute
    # place of the client window is what the output shows.
    info=$(xwininfo -id "$WIN")
    x=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    w=$(awk '/Width:/{print $2}' <<<"$info")
    h=$(awk '/Height:/{print $2}' <<<"$info")
    e2e_check "size 385 x 218 (got ${w}x${h})" test "$w" = 385 -a "$h" = 218
    e2e_check "centred (got $x,$y)" test $((x - (1280 - w) / 2)) -ge -1 -a $((x - (1280 - w) / 2)) -le 1 -a $((y - (1024 - h) / 2)) -ge -1 -a $((y - (1024 - h) / 2)) -le 1
    decorations=$(xprop -id "$WIN" _MOTIF_WM_HINTS 2>/dev/null | awk -F'= ' '{split($2, f, ", "); print f[3]}')
    e2e_check "frameless (decorations $decorations)" test "$decorations" = 0x0
    # On the output: black from the window's corner to its size (weston adds a transparent line).
    box=$(black_box tilvo-xwayland-screen.png)
    e2e_check "drawn there on the output (black $box)" \
      test "$box" = "387x220+$((x - 1))+$((y - 1 - 32))" -o "$box" = "385x218+$x+$((y - 32))"
    echo "(_NET_WM_STATE as weston keeps it: $(xprop -id "$WIN" _NET_WM_STATE 2>&1))"
    wait_tilvo
    e2e_check "ends by itself with status 0 (got $STATUS)" test "$STATUS" = 0
    e2e_check "after about 20 s plus the collapse (got $SECS s)" test "$(echo "$SECS >= 19.5 && $SECS <= 30" | bc)" = 1
    e2e_check "nothing on stderr" test ! -s "$work/tilvo.err"
  else
    kill "$TILVO" 2>/dev/null
    wait "$TILVO" 2>/dev/null
  fi
  sed 's/^/stderr: /' "$work/tilvo.err"
  unset WAYLAND_DISPLAY DISPLAY
  stop_weston
fi

# 2. Wayland alone: natively, as well as the compositor allows, with nothing to say about it.
if start_weston; then
  export WAYLAND_DISPLAY=$SOCKET
  start_tilvo
  START=$(date +%s.%N)
  sleep 3
  weston_shot tilvo-wayland-screen.png
  box=$(black_box tilvo-wayland-screen.png)
  e2e_check "natively on Wayland, the window is drawn, 385 x 218 (black $box)" \
    test "${box%%+*}" = 385x218
  wait_tilvo
  e2e_check "ends by itself with status 0 (got $STATUS)" test "$STATUS" = 0
  e2e_check "after about 20 s plus the collapse (got $SECS s)" test "$(echo "$SECS >= 19.5 && $SECS <= 30" | bc)" = 1
  e2e_check "no error and no warning on stderr" test ! -s "$work/tilvo.err"
  sed 's/^/stderr: /' "$work/tilvo.err"
  unset WAYLAND_DISPLAY
  stop_weston
fi
e2e_finish
