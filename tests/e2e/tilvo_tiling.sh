#!/usr/bin/env bash
# tilvo under tiling window managers in their default tiling layout: i3 on X11 (Xvfb), sway
# (headless) through XWayland and natively on Wayland. The main, the extended and the about
# window each float at their own size, centred on the 1280 x 1024 output, with no title bar and
# no border, read back from the window manager's tree and seen in a screenshot; a hidden window
# comes back where it was (under i3, which is driven by the keyboard through the X server); the
# window manager's close of the main window runs the collapse,
# centred on the output, and tilvo ends with status 0.
#
# sway refuses to run as root: as root, this runs the session (sway, tilvo, the typing) as the
# unprivileged user nobody, with a runtime folder of its own. Natively on Wayland no program can
# place its window: sway centres it as it floats it, and the collapse shrinks it towards its
# top-left corner, so there only the shrinking and the end are checked.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_tools xvfb-run i3 i3-msg sway swaymsg grim jq xdotool xwininfo import xsetroot convert setpriv
e2e_folders
work=$(mktemp -d)
SESSION="" # the window manager's process
cleanup() {
  [[ -n $SESSION ]] && kill "$SESSION" 2>/dev/null && wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The session's user reads the registry and writes its runtime folder here.
chmod 755 "$work"
mkdir -p "$work/home"
export COMPONENT_REGISTRY=$work/registry.txt
e2e_register_sevlit "$build"
chmod 644 "$COMPONENT_REGISTRY"

as_user() ( # runs a program of the sway session, as nobody when we are root
  env=(env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 COMPONENT_REGISTRY="$COMPONENT_REGISTRY"
    XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-}" XDG_DATA_HOME="$work/home/data" ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY}
    ${DISPLAY:+DISPLAY=$DISPLAY} ${XDG_SESSION_TYPE:+XDG_SESSION_TYPE=$XDG_SESSION_TYPE}
    ${WLR_BACKENDS:+WLR_BACKENDS=$WLR_BACKENDS WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman}
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS})
  if [[ $(id -u) == 0 ]]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups "${env[@]}" "$@"
  fi
  exec "${env[@]}" "$@"
)

# ---- What is asked of the window manager, for either one: $WM is i3 or sway.
tree() { if [[ $WM == i3 ]]; then i3-msg -t get_tree; else swaymsg -t get_tree; fi; }
# The window of this title, as "floating border x y width height deco-height", or nothing.
node() {
  tree 2>/dev/null | jq -r --arg t "$1" 'first(.. | objects | select(.name? == $t and (.window_rect? != null) and (.nodes? == [])))
    | "\(if .type == "floating_con" or (.floating? // "" | endswith("_on")) then "floating" else "tiled" end)
       \(.border) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.deco_rect.height)"' 2>/dev/null | tr -s ' \n' ' '
}
wm_close() { if [[ $WM == i3 ]]; then i3-msg -q "[title=\"^$1\$\"] kill"; else swaymsg -q "[title=\"^$1\$\"] kill"; fi; }
command_word() { # replaces the whole content of the focused text box with this word
  xdotool key ctrl+a && xdotool type --delay 40 "$1"
}
shot() { # the whole output as a PNG in the screenshots folder
  mkdir -p "$E2E_SHOTS"
  if [[ $WM == i3 ]]; then
    # xwd is refused the root window while a window changes its size; import is not.
    timeout 20 import -window root "$E2E_SHOTS/$1"
  else
    timeout 10 grim "$E2E_SHOTS/$1"
  fi
}
# The box of pure black on the output (tilvo's background, on the grey desktop), as WxH+X+Y.
black_box() {
  convert "$E2E_SHOTS/$1" -alpha off -fill white +opaque '#000000' -format '%@' info: 2>/dev/null
}
wait_node() { # title, seconds: waits until the window is there; sets N to its node
  for _ in $(seq $(($2 * 10))); do
    N=$(node "$1")
    [[ -n $N ]] && return 0
    sleep 0.1
  done
  return 1
}

# A floating window at its own size w x h, centred, with no decoration, drawn so on the output.
check_window() { # title, w, h, what, screenshot
  local floating border x y w h deco
  if ! wait_node "$1" 15; then
    e2e_fail "$4: the window $1 appears under $LABEL"
    return 1
  fi
  sleep 0.7 # its first frame drawn, and any later placement made
  N=$(node "$1")
  read -r floating border x y w h deco <<<"$N"
  e2e_check "$LABEL: $4 floats (got $floating)" test "$floating" = floating
  e2e_check "$LABEL: $4 at its own size $2 x $3 (got ${w}x${h})" test "$w" = "$2" -a "$h" = "$3"
  e2e_check "$LABEL: $4 centred on the output (got $x,$y)" \
    test $((2 * x + w - 1280)) -ge -2 -a $((2 * x + w - 1280)) -le 2 -a $((2 * y + h - 1024)) -ge -2 -a $((2 * y + h - 1024)) -le 2
  e2e_check "$LABEL: $4 has no title bar and no border (border $border, title bar $deco px)" \
    test "$deco" = 0 -a \( "$border" = none -o "$border" = csd \)
  shot "$5"
  local box
  box=$(black_box "$5")
  e2e_check "$LABEL: $4 drawn so, black on the desktop (black $box)" test "$box" = "${w}x${h}+$x+$y"
}

# One session: the main window, the extended one, the about one over it; each closed by the
# window manager; the main window back where it was; its close runs the collapse.
run_session() {
  if [[ $WM == sway ]]; then
    as_user "$build/bin/tilvo" 2>"$work/tilvo.err" &
  else
    "$build/bin/tilvo" 2>"$work/tilvo.err" &
  fi
  TILVO=$!
  if check_window Form1 385 218 "the main window" "tiling-$WM$NATIVE-main.png"; then
    local main=$N
    # The main window opens the others by its command words; the window manager's close of
    # either brings the main window back, where it was.
    local word title w h what words=(expand about)
    # Headless sway has no keyboard of its own, and a virtual one (wtype) reaches no window
    # there: the other windows, the same kind of window as the main one, are seen under i3.
    [[ $WM == sway ]] && words=()
    for word in "${words[@]}"; do
      if [[ $word == expand ]]; then title=Form2 w=385 h=218 what="the extended window"; else title=About w=242 h=169 what="the about window"; fi
      command_word $word
      check_window $title $w $h "$what" "tiling-$WM$NATIVE-$word.png"
      wm_close $title
      if wait_node Form1 10; then
        sleep 0.5
        N=$(node Form1)
        e2e_check "$LABEL: the main window comes back where it was ($main; got $N)" test "$N" = "$main"
      else
        e2e_fail "$LABEL: the main window comes back after $what"
      fi
    done
    # The window manager's close: the collapse, then the end.
    wm_close Form1
    local last="" n shots=0
    while kill -0 "$TILVO" 2>/dev/null; do
      n=$(node Form1)
      [[ -n $n ]] && last=$n
      if [[ $shots == 0 && -n $n && $(cut -d' ' -f6 <<<"$n") -le 50 ]]; then
        shots=1
        shot "tiling-$WM$NATIVE-collapse.png"
      fi
      sleep 0.02
    done
    local floating border x y w h deco
    read -r floating border x y w h deco <<<"$last"
    e2e_check "$LABEL: the collapse ends in a line of at most 50 px, narrower than the window (last seen ${w}x${h})" \
      test "${h:-999}" -le 50 -a "${w:-999}" -lt 385
    e2e_check "$LABEL: to its end the collapse floats, with no title bar and no border (last seen $floating, border $border, title bar $deco px)" \
      test "$floating" = floating -a "$deco" = 0 -a \( "$border" = none -o "$border" = csd \)
    if [[ -z $NATIVE ]]; then
      e2e_check "$LABEL: the collapse stays centred on the output (last seen ${w}x${h}+$x+$y)" \
        test $((2 * x + w - 1280)) -ge -2 -a $((2 * x + w - 1280)) -le 2 -a $((2 * y + h - 1024)) -ge -40 -a $((2 * y + h - 1024)) -le 40
    fi
  fi
  local status=0
  timeout 30 tail --pid="$TILVO" -f /dev/null
  kill "$TILVO" 2>/dev/null
  wait "$TILVO" || status=$?
  e2e_check "$LABEL: tilvo ends with status 0 (got $status)" test "$status" = 0
  sed 's/^/stderr: /' "$work/tilvo.err"
}

# ---- i3 on X11
if [[ -z ${E2E_INSIDE:-} ]]; then
  # i3 on its own display; the rest of the script runs in the same Xvfb, then sway.
  E2E_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" i3 || E2E_FAILS=$((E2E_FAILS + 1))
else
  WM=i3 LABEL="i3" NATIVE=""
  export QT_QPA_PLATFORM=xcb
  # Its default layout, without the status bar or the first-start wizard of a user's config.
  printf '# i3 config file (v4)\nfont pango:DejaVu Sans 8\n' >"$work/i3.conf"
  i3 -c "$work/i3.conf" >"$work/i3.log" 2>&1 &
  SESSION=$!
  for _ in $(seq 100); do
    i3-msg -t get_version >/dev/null 2>&1 && break
    sleep 0.1
  done
  xsetroot -solid '#808080'
  run_session
  e2e_finish
fi

# ---- sway, headless, once with XWayland (tilvo goes through it), once without (natively)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime XDG_SESSION_TYPE=wayland WLR_BACKENDS=headless
mkdir -m 700 "$XDG_RUNTIME_DIR"
[[ $(id -u) == 0 ]] && chown 65534 "$XDG_RUNTIME_DIR" "$work/home"
# A build in a folder that only root may enter (as a clone under /root is) runs from a copy.
if ! as_user test -x "$build/bin/tilvo"; then
  mkdir -p "$work/build/bin" "$work/build/lib"
  cp "$build/bin/tilvo" "$build/bin/regsvr" "$work/build/bin/"
  cp -P "$build"/lib/*.so* "$build/lib/Sevlit.ocx" "$work/build/lib/"
  chmod -R a+rX "$work/build"
  build=$work/build
  "$build/bin/regsvr" "$build/lib/Sevlit.ocx" >"$work/regsvr.log" 2>&1 || e2e_fail "regsvr registers the copy of Sevlit.ocx"
  chmod 644 "$COMPONENT_REGISTRY"
  as_user test -x "$build/bin/tilvo" || e2e_fail "the user nobody can run the copy of tilvo"
fi
for xwayland in enable disable; do
  WM=sway
  if [[ $xwayland == enable ]]; then NATIVE="" LABEL="sway (XWayland)"; else NATIVE=-wayland LABEL="sway (Wayland)"; fi
  cat >"$work/sway.conf" <<EOF
output HEADLESS-1 mode --custom 1280x1024 position 0 0 bg #808080 solid_color
xwayland $xwayland
exec sh -c 'echo "\$WAYLAND_DISPLAY \$DISPLAY" >$XDG_RUNTIME_DIR/session'
EOF
  rm -f "$XDG_RUNTIME_DIR/session"
  as_user sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  SESSION=$!
  for _ in $(seq 100); do
    [[ -s $XDG_RUNTIME_DIR/session ]] && break
    sleep 0.1
  done
  read -r WAYLAND_DISPLAY DISPLAY <"$XDG_RUNTIME_DIR/session" 2>/dev/null
  export WAYLAND_DISPLAY DISPLAY
  [[ -z $DISPLAY ]] && unset DISPLAY
  SWAYSOCK=$(ls -t "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1)
  export SWAYSOCK
  # sway itself, which the socket names, rather than the shell that started it.
  [[ $SWAYSOCK =~ sway-ipc\.[0-9]+\.([0-9]+)\.sock$ ]] && SESSION=${BASH_REMATCH[1]}
  if [[ -z $WAYLAND_DISPLAY || -z $SWAYSOCK ]]; then
    e2e_fail "sway starts (xwayland $xwayland)"
    sed 's/^/sway: /' "$work/sway.log"
  else
    run_session
  fi
  kill "$SESSION" 2>/dev/null
  wait 2>/dev/null
  SESSION=""
  unset WAYLAND_DISPLAY DISPLAY SWAYSOCK
done
e2e_finish
