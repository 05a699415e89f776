# Shared helpers of the end-to-end tests: a display with a window manager, window look-ups,
# properties, screenshots. Sourced by the scripts in this folder.

# Skips the test (a SKIP line, exit status 0) when one of these programs is not installed.
e2e_need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (run scripts/setup.sh)"
      exit 0
    fi
  done
}

# The programs of a test on a display of its own (e2e_in_display), and the further ones named.
e2e_need_display_tools() {
  e2e_need_tools xvfb-run xdotool xprop xwd convert openbox "$@"
}

# Sets src, the source tree, and build, the build folder that the test runs: the ones CTest
# names, else this checkout and its build/.
e2e_folders() {
  src=${TEST_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
  build=${TEST_BINARY_DIR:-$src/build}
}

# Reruns the calling script inside a fresh Xvfb with openbox, unless already inside one. The
# programs run on that display whatever Qt platform the caller's environment names. The screen
# is 1280 x 1024, or E2E_SCREEN (WxHxDEPTH).
e2e_in_display() {
  export QT_QPA_PLATFORM=xcb
  if [[ -z ${E2E_INSIDE:-} ]]; then
    export E2E_INSIDE=1
    exec xvfb-run -a -s "-noreset -screen 0 ${E2E_SCREEN:-1280x1024x24}" bash "$0" "$@"
  fi
  # The first key sent through xdotool switches the display's keyboard to xdotool's own device;
  # a window manager that is up then reloads its keymap and grabs its key bindings anew while
  # that key goes, so that an Alt+F4 sent first may reach the window instead. The switch is made
  # here, before the window manager comes; -noreset keeps it when this key's client leaves.
  xdotool key shift
  # On a loaded machine the window manager may take a while, or end before it has taken the
  # display; without it no window gets the keyboard, so a test that goes on without one fails in
  # ways that hide the cause. It gets three tries of 20 s.
  local try wmlog
  wmlog=$(mktemp)
  for try in 1 2 3; do
    openbox >"$wmlog" 2>&1 &
    E2E_WM=$!
    for _ in $(seq 200); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        rm -f "$wmlog"
        return 0
      fi
      kill -0 "$E2E_WM" 2>/dev/null || break
      sleep 0.1
    done
    kill "$E2E_WM" 2>/dev/null
    wait "$E2E_WM" 2>/dev/null
    echo "openbox did not come up on $DISPLAY (try $try of 3):"
    sed 's/^/  openbox: /' "$wmlog"
  done
  echo "FAIL: no window manager on $DISPLAY"
  exit 1
}

# Gives the window $1 the keyboard focus and waits (up to $2 seconds, 10 by default) until it has
# it; fails, naming the window that has the focus instead, when it does not come.
e2e_focus() {
  local focused=""
  for _ in $(seq $((${2:-10} * 5))); do
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1
    focused=$(xdotool getwindowfocus 2>/dev/null)
    [[ $focused == "$1" ]] && return 0
    sleep 0.2
  done
  echo "the keyboard focus did not come to window $1 ($(xdotool getwindowname "$1" 2>/dev/null));" \
    "it is on $focused ($(xdotool getwindowname "$focused" 2>/dev/null))"
  return 1
}

E2E_FAILS=0
e2e_fail() {
  echo "FAIL: $*"
  E2E_FAILS=$((E2E_FAILS + 1))
}
e2e_pass() { echo "ok: $*"; }
e2e_check() { # description, command...
  local what=$1
  shift
  if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}

# The visible window with this exact title, waiting up to $2 seconds (10 by default), or until
# the process $3 (if given) has ended.
e2e_window() {
  local id=""
  for _ in $(seq $((${2:-10} * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [[ -n $id ]] && break
    [[ -n ${3:-} ]] && ! kill -0 "$3" 2>/dev/null && break
    sleep 0.1
  done
  echo "$id"
}

e2e_shot() { # window id or root, file
  mkdir -p "$E2E_SHOTS"
  local id=$1
  [[ $id == root ]] && id=$(xwininfo -root | awk '/Window id:/{print $4}')
  timeout 10 xwd -silent -id "$id" >"$E2E_SHOTS/$2.xwd" 2>/dev/null &&
    timeout 20 convert "xwd:$E2E_SHOTS/$2.xwd" "$E2E_SHOTS/$2" 2>/dev/null
  rm -f "$E2E_SHOTS/$2.xwd"
}

E2E_SHOTS=${E2E_SHOTS:-${TEST_BINARY_DIR:-/tmp}/screenshots}

e2e_finish() {
  if ((E2E_FAILS > 0)); then
    echo "$E2E_FAILS check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# Registers the build's Sevlit.ocx ($1: the build folder) in the registry that the environment
# names; the test ends, with regsvr's output, if that fails.
e2e_register_sevlit() {
  local out
  if ! out=$("$1/bin/regsvr" "$1/lib/Sevlit.ocx" 2>&1); then
    printf '%s\n' "$out"
    e2e_fail "regsvr registers Sevlit.ocx"
    e2e_finish
  fi
}

# A fresh folder $work (removed at exit) holding a registry of its own, COMPONENT_REGISTRY, still
# empty.
e2e_own_registry() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export COMPONENT_REGISTRY=$work/registry.txt
}

# The same, with the build's Sevlit.ocx registered in it ($1: the build folder).
e2e_own_registry_with_sevlit() {
  e2e_own_registry
  e2e_register_sevlit "$1"
}

# Starts the build's tilvo ($TILVO) and waits for its main window ($MAIN); the test ends when
# none comes.
e2e_start_tilvo() {
  "$build/bin/tilvo" &
  TILVO=$!
  MAIN=$(e2e_window Form1 30 "$TILVO")
  e2e_check "the main window appears" test -n "$MAIN"
  [[ -n $MAIN ]] || e2e_finish
}
