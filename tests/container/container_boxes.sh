#!/usr/bin/env bash
# The test container under openbox with controls whose Show brings up a message box, and the
# modal boxes that a developer meets there:
# - a file whose control refuses its stored setting at Show, opened from the command line: the
#   message comes once, and once it is answered the container lives on and saves (also under
#   valgrind, when it is installed and the build has no sanitizer of its own);
# - the container minimised and restored: a running Sec counts on, a refused Num asks nothing;
# - the about box, a message box and the property sheet cannot be minimised out of sight; the
#   about box stands in the middle of the screen, frame and all, with a close box only;
# - three controls that each refuse a stored setting at Show: their boxes come one at a time.
# Screenshots go to $E2E_SHOTS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
e2e_need_display_tools
e2e_in_display "$@"

build=${TEST_BINARY_DIR:?TEST_BINARY_DIR is not set}
e2e_own_registry_with_sevlit "$build"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shown() { # title: is a window of that exact title on screen
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -q .
}
count_shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
gone() { # title, seconds: waits until no window of that title is on screen
  for _ in $(seq $((${2:-5} * 10))); do
    shown "$1" || return 0
    sleep 0.1
  done
  return 1
}
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  sleep 0.3
}
key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

# Starts the container on a file ($1) with an optional command in front ($2...); sets PID.
start() {
  FILE=$1
  shift
  "$@" "$build/bin/container" "$FILE" >"$work/container.log" 2>&1 &
  PID=$!
  WIN=
}
# Sets WIN, the main window, waiting up to $1 seconds.
main_window() { WIN=$(e2e_window "Тестовый контейнер — $(basename "$FILE")" "$1" "$PID"); }
# Ctrl+Q in the main window; the container must end with status 0.
stop() {
  [[ -n $WIN ]] && focus "$WIN"
  key ctrl+q
  local status=
  for _ in $(seq 300); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$PID" 2>/dev/null; then
    kill "$PID"
    wait "$PID" 2>/dev/null
    return 1
  fi
  wait "$PID"
  status=$?
  return "$status"
}
# Minimises a window and checks that it is on screen again within a second.
minimise_comes_back() {
  xdotool windowminimize "$1"
  sleep 0.2
  for _ in $(seq 8); do
    if viewable "$1" && ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# The saved value of a key in the arrangement file.
saved() { sed -n "s/^$1 = //p" "$2" | tr -d '"'; }
seconds() { IFS=: read -r h m s <<<"$1" && echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }

section() { # class name [key = value lines...]
  printf '[control]\nclass = "%s"\nname = "%s"\nplace = 240, 240, 210, 390\n' "$1" "$2"
  shift 2
  printf '%s\n' "$@"
}

valgrind_too=0
if command -v valgrind >/dev/null && ! grep -q '^TILVO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  valgrind_too=1
fi

# 1. A stored setting that Show refuses: the box, once; the container goes on.
refused_at_show() { # name, box title, file text, what the saved file holds afterwards
  local name=$1 title=$2 text=$3 after=$4
  shift 4
  local file=$work/$name.txt
  printf '%s' "$text" >"$file"
  start "$file" "$@"
  local box
  box=$(e2e_window "$title" 90 "$PID")
  e2e_check "$name: the box \"$title\" comes up" test -n "$box"
  if [[ -z $box ]]; then
    echo "windows on screen:"
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
      echo "  $(xdotool getwindowname "$w")"
    done
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    tail -20 "$work/container.log"
    return
  fi
  sleep 0.5
  e2e_check "$name: one box" test "$(count_shown "$title")" = 1
  focus "$box"
  key Return
  e2e_check "$name: the box goes when answered" gone "$title" 20
  sleep 1.5
  e2e_check "$name: and comes no more" bash -c "! xdotool search --onlyvisible --name '^$title\$' | grep -q ."
  e2e_check "$name: the container lives on" kill -0 "$PID"
  main_window 10
  e2e_check "$name: its window is there" test -n "$WIN"
  if [[ -n $WIN ]]; then
    [[ $# == 0 ]] && e2e_shot "$WIN" "container-$name.png"
    rm -f "$file"
    focus "$WIN"
    key ctrl+s
    for _ in $(seq 100); do [[ -s $file ]] && break; sleep 0.1; done
    if [[ $after == !* ]]; then
      e2e_check "$name: and saves it with no ${after#!}" bash -c "! grep -q '^${after#!} ' '$file'"
    else
      e2e_check "$name: and saves: $after" grep -qxF -- "$after" "$file"
    fi
  fi
  e2e_check "$name: Ctrl+Q ends it with status 0" stop
}

# name, the title of its box, the file, and what the file holds once saved again (! NAME: no
# entry NAME, the default).
cases=(
  "punct-x" "Недопустимое значение!" "$(section Sevlit.Punct Punct1 'Entries = "x"')" '!Entries'
  "num-over-max" "Индикатор" "$(section Sevlit.Num Num1 'Max = 20' 'Value = 50')" 'Value = 50'
  "num-overflow" "container" "$(section Sevlit.Num Num1 'Min = -5000000' 'Value = -4000000')"
  'Value = -4000000'
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  refused_at_show "${cases[@]:i:4}"
done
# What valgrind reports of the program's own memory (Qt's X connection writes some padding
# bytes that it never set: that syscall report is no fault of ours).
memory_errors='^==[0-9]+== (Invalid (read|write|free)|Mismatched free|Conditional jump|Use of uninitialised|Source and destination overlap)'
if ((valgrind_too)); then
  for ((i = 0; i < ${#cases[@]}; i += 4)); do
    name=${cases[i]}-valgrind
    log=$work/$name.log
    refused_at_show "$name" "${cases[@]:i+1:3}" valgrind --log-file="$log" --num-callers=30 \
      --suppressions="$here/loader.supp"
    e2e_check "$name: no invalid access" bash -c "! grep -qE '$memory_errors' '$log'"
    grep -E -A14 "$memory_errors" "$log" | head -60
  done
else
  echo "(valgrind not run: not installed, or a sanitizer build)"
fi

# 2. Minimised and restored by the window manager, which shows nothing anew.
restore_main() {
  xdotool windowminimize "$WIN"
  sleep 1.5
  xdotool windowactivate "$WIN" 2>/dev/null
  for _ in $(seq 50); do viewable "$WIN" && break; sleep 0.1; done
  sleep 1.5
}

num_over=$(section Sevlit.Num Num1 'Max = 20' 'Value = 50')
file=$work/num-restored.txt
printf '%s' "$num_over" >"$file"
start "$file"
box=$(e2e_window "Индикатор" 30 "$PID")
main_window 10
if [[ -n $box && -n $WIN ]]; then
  focus "$box"
  key Return
  gone "Индикатор" 10
  restore_main
  e2e_check "restored, the container is on screen again" viewable "$WIN"
  e2e_check "a refused Num, minimised and restored, asks nothing" \
    bash -c "! xdotool search --onlyvisible --name '^Индикатор\$' | grep -q ."
  shown "Индикатор" && { focus "$(xdotool search --onlyvisible --name '^Индикатор$' | head -1)"; key Return; }
  e2e_check "the container lives on" stop
else
  e2e_fail "the refused Num's container and box come up"
  kill "$PID" 2>/dev/null
fi

# A running Sec: its Value (read by the property grid, F5, and saved) goes on counting.
file=$work/sec.txt
section Sevlit.Sec Sec1 'SecOn = True' 'BackColor = 0x0000FFFF' 'StartTime = "12:00:00"' >"$file"
start "$file"
main_window 30
e2e_check "the Sec's container comes up" test -n "$WIN"
if [[ -n $WIN ]]; then
  focus "$WIN"
  sleep 1
  # The Sec's yellow background shows where it is: a click there selects it.
  e2e_shot root sec-find.png
  read -r w h x y < <(convert "$E2E_SHOTS/sec-find.png" -fill black +opaque '#FFFF00' \
    -format '%@' info: | tr 'x+' '  ')
  if [[ -n ${x:-} && ${w:-0} -gt 20 ]]; then
    xdotool mousemove $((x + 3)) $((y + h / 2)) click 1
    sleep 0.5
  fi
  read_value() {
    rm -f "$file"
    key F5
    key ctrl+s
    for _ in $(seq 50); do [[ -s $file ]] && break; sleep 0.1; done
    saved Value "$file"
  }
  before=$(read_value)
  restore_main
  after=$(read_value)
  echo "Sec1: $before before, $after after minimise and restore"
  e2e_check "the Sec's Value is read" test -n "$before"
  if [[ -n $before && -n $after ]]; then
    e2e_check "a running Sec counts on through minimise and restore ($before, then $after)" \
      test $(($(seconds "$after") - $(seconds "$before"))) -ge 3
  fi
  e2e_shot "$WIN" container-sec-restored.png

  # 3. The modal boxes.
  key ctrl+F1
  about=$(e2e_window "Гливер" 10)
  e2e_check "About opens the about box" test -n "$about"
  if [[ -n $about ]]; then
    sleep 0.8
    e2e_shot "$about" about-box.png
    read -r fl fr ft fb < <(xprop -id "$about" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    ax=$(xwininfo -id "$about" | awk '/Absolute upper-left X/{print $4}')
    ay=$(xwininfo -id "$about" | awk '/Absolute upper-left Y/{print $4}')
    aw=$(xwininfo -id "$about" | awk '/Width:/{print $2}')
    ah=$(xwininfo -id "$about" | awk '/Height:/{print $2}')
    sw=$(xwininfo -root | awk '/Width:/{print $2}')
    sh=$(xwininfo -root | awk '/Height:/{print $2}')
    # Twice the centre of the whole window against the screen's size, to the pixel.
    cx=$((2 * (ax - fl) + aw + fl + fr - sw))
    cy=$((2 * (ay - ft) + ah + ft + fb - sh))
    echo "about box: client ${aw}x$ah at $ax,$ay, frame $fl $fr $ft $fb; off centre by $cx/2, $cy/2"
    e2e_check "the about box is centred with its frame" test "${cx#-}" -le 2 -a "${cy#-}" -le 2
    # And as a person sees it, frame and all: the frame from the screen, the inside from the box
    # (xwd reads a modal box's inside from the root as black, though the screen shows it).
    e2e_shot root about-root.png
    convert "$E2E_SHOTS/about-root.png" -crop "$((aw + fl + fr))x$((ah + ft + fb))+$((ax - fl))+$((ay - ft))" \
      +repage "$E2E_SHOTS/about-box.png" -geometry "+$fl+$ft" -composite \
      "$E2E_SHOTS/about-box-framed.png" 2>/dev/null
    rm -f "$E2E_SHOTS/about-root.png"
    # A fixed dialog frame: moved and closed, neither minimised, maximised nor resized, as the
    # window manager itself offers it.
    actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
    sizes=$(xprop -id "$about" WM_NORMAL_HINTS)
    echo "about box: $(xprop -id "$about" _MOTIF_WM_HINTS); $actions"
    e2e_check "the about box can be moved and closed" \
      grep -q '_NET_WM_ACTION_MOVE.*_NET_WM_ACTION_CLOSE\|_NET_WM_ACTION_CLOSE.*_NET_WM_ACTION_MOVE' <<<"$actions"
    e2e_check "the about box offers no minimise, maximise or resize" \
      test -z "$(grep -o '_NET_WM_ACTION_\(MINIMIZE\|MAXIMIZE[A-Z_]*\|RESIZE\|FULLSCREEN\)' <<<"$actions")"
    min=$(sed -n 's/.*minimum size: //p' <<<"$sizes")
    max=$(sed -n 's/.*maximum size: //p' <<<"$sizes")
    e2e_check "the about box keeps its size ($min to $max)" test -n "$min" -a "$min" = "$max"
    e2e_check "the about box cannot be minimised out of sight" minimise_comes_back "$about"
    focus "$about"
    key alt+F4
    e2e_check "the about box closes" gone "Гливер" 5
  fi

  key shift+F4
  sheet=$(e2e_window "Свойства: Sec" 10)
  e2e_check "the property sheet opens" test -n "$sheet"
  if [[ -n $sheet ]]; then
    e2e_check "the property sheet cannot be minimised out of sight" minimise_comes_back "$sheet"
    focus "$sheet"
    key Escape
    e2e_check "the sheet closes" gone "Свойства: Sec" 5
  fi
  e2e_check "the Sec's container lives on" stop
fi

# A message box.
file=$work/num-box.txt
printf '%s' "$num_over" >"$file"
start "$file"
box=$(e2e_window "Индикатор" 30 "$PID")
main_window 10
e2e_check "the refused Num's box comes up" test -n "$box"
if [[ -n $box ]]; then
  sleep 0.5
  e2e_check "a message box cannot be minimised out of sight" minimise_comes_back "$box"
  focus "$box"
  key Return
  gone "Индикатор" 10
fi
e2e_check "and the container lives on" stop

# 4. Three controls that each refuse a stored setting at Show: one box at a time, three in all,
# in the order of the file (Num's, Punct's, Sec's), each once the one before is answered.
file=$work/three-refused.txt
{
  printf '[control]\nclass = "Sevlit.Num"\nname = "Num1"\nplace = 240, 240, 480, 390\nMax = 20\nValue = 50\n'
  printf '[control]\nclass = "Sevlit.Punct"\nname = "Punct1"\nplace = 1200, 240, 210, 390\nEntries = "x"\n'
  printf '[control]\nclass = "Sevlit.Sec"\nname = "Sec1"\nplace = 1800, 240, 1770, 390\nStartTime = "99:99:99"\n'
} >"$file"
boxes_up() { echo $(($(count_shown "Индикатор") + $(count_shown "Недопустимое значение!"))); }
start "$file"
order=()
for title in "Индикатор" "Недопустимое значение!" "Индикатор"; do
  box=$(e2e_window "$title" 30 "$PID")
  [[ -z $box ]] && break
  sleep 0.8 # time for a box that should not be there to come up as well
  up=$(boxes_up)
  ((${#order[@]} == 0)) && e2e_shot root container-three-refused.png
  order+=("$title ($up up)")
  focus "$box"
  key Return
  for _ in $(seq 50); do viewable "$box" || break; sleep 0.1; done
done
sleep 1.5
echo "boxes, in order: ${order[*]}"
e2e_check "three refused settings: one box at a time, Num's, Punct's, Sec's" test \
  "${order[*]}" = "Индикатор (1 up) Недопустимое значение! (1 up) Индикатор (1 up)"
e2e_check "and no fourth box" test "$(boxes_up)" = 0
main_window 10
e2e_check "and the container lives on" stop

echo "screenshots: $E2E_SHOTS/container-*.png, $E2E_SHOTS/about-box*.png"
kill "$E2E_WM" 2>/dev/null
e2e_finish
