#!/usr/bin/env bash
# tilvo's start when it cannot show its window, under a real window manager: the library not
# registered, registered but its file gone, registered but its file damaged, the registry damaged.
# Each gives one message box titled "tilvo" that can be moved and closed but not minimised or
# maximised, whose command Ctrl+C copies whole and whose text the mouse selects, and exit status 1
# once answered; the registry stays as it was. Without any display:
# one line on standard error and exit status 1.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_need_display_tools
e2e_folders

# Without any display (before the Xvfb of the rest).
if [[ -z ${E2E_INSIDE:-} ]]; then
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$build/bin/tilvo" 2>&1 >/dev/null)
  status=$?
  e2e_check "without a display: status 1 (got $status), no abort" test "$status" = 1
  e2e_check "and one line on standard error: $err" test "$(printf '%s\n' "$err" | wc -l)" = 1 -a -n "$err"
  ((E2E_FAILS > 0)) && e2e_finish
fi
e2e_in_display "$@"
e2e_own_registry

# Starts tilvo in the state that the case has made, answers its box and checks what it showed.
run_case() { # name
  local before after box status
  before=$(cat "$COMPONENT_REGISTRY" 2>/dev/null)
  "$build/bin/tilvo" &
  local pid=$!
  box=$(e2e_window tilvo 15 "$pid")
  e2e_check "$1: a message box titled \"tilvo\"" test -n "$box"
  if [[ -n $box ]]; then
    sleep 0.5
    e2e_shot "$box" "tilvo-start-$1.png"
    e2e_shot root "tilvo-start-$1-screen.png"
    local actions
    actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
    e2e_check "$1: it can be moved and closed" grep -q '_NET_WM_ACTION_CLOSE.*_NET_WM_ACTION_MOVE' <<<"$actions"
    e2e_check "$1: but not minimised or maximised" bash -c "! grep -qE 'MINIMIZE|MAXIMIZE' <<<'$actions'"
    e2e_check "$1: and no main window" bash -c "! xdotool search --onlyvisible --name '^Form1\$' | grep -q ."
    xdotool windowactivate --sync "$box" 2>/dev/null
    if command -v xclip >/dev/null; then
      # The command, ready in its own line: Ctrl+C copies it whole.
      xdotool key ctrl+c
      sleep 0.3
      local copied
      copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
      e2e_check "$1: Ctrl+C copies the command, one whole line: $copied" \
        bash -c "[[ \$(wc -l <<<'$copied') == 1 && '$copied' == *regsvr*Sevlit.ocx ]]"
      # The prompt, by the mouse: a drag along one of its first lines selects a piece of it.
      eval "$(xdotool getwindowgeometry --shell "$box")"
      xdotool mousemove $((X + 50)) $((Y + 18)) mousedown 1 mousemove $((X + 200)) $((Y + 18)) \
        mousemove $((X + 420)) $((Y + 18)) mouseup 1
      sleep 0.3
      local picked
      picked=$(timeout 5 xclip -o -selection primary 2>/dev/null)
      e2e_check "$1: the mouse selects the prompt's text ($picked)" \
        bash -c "[[ -n '$picked' && '$picked' != '$copied' ]]"
    fi
    xdotool key Return
  fi
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  e2e_check "$1: exit status 1 once answered (got $status)" test "$status" = 1
  after=$(cat "$COMPONENT_REGISTRY" 2>/dev/null)
  e2e_check "$1: the registry as it was" test "$before" = "$after"
}

run_case not-registered

cp "$build/lib/Sevlit.ocx" "$work/gone.ocx"
"$build/bin/regsvr" "$work/gone.ocx" >/dev/null
rm "$work/gone.ocx"
run_case file-gone

rm "$COMPONENT_REGISTRY"
head -c 4096 "$build/lib/Sevlit.ocx" >"$work/damaged.ocx"
cp "$build/lib/Sevlit.ocx" "$work/whole.ocx"
"$build/bin/regsvr" "$work/whole.ocx" >/dev/null
sed -i "s|$work/whole.ocx|$work/damaged.ocx|" "$COMPONENT_REGISTRY"
run_case file-damaged

echo "garbage line" >>"$COMPONENT_REGISTRY"
run_case registry-damaged

kill "$E2E_WM" 2>/dev/null
e2e_finish
