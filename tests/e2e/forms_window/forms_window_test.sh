#!/usr/bin/env bash
# The example window on a real X display: under openbox it is above an ordinary window, out of
# the taskbar, centred, moved by a drag on its background and not by one on a control, and ends
# on its command with status 0; without a window manager it still follows a drag. A design that
# names a class that is not registered fails with a message naming the class and the form.
set -uo pipefail

if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/setup.sh installs it)"
  exit 0
fi

here=$(cd "$(dirname "$0")" && pwd)
bin=${TEST_BINARY_DIR:?TEST_BINARY_DIR is not set}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export COMPONENT_REGISTRY=$work/registry.txt
if ! "$bin/bin/regsvr" --registry "$COMPONENT_REGISTRY" "$bin/lib/testserver.so" >"$work/regsvr.log" 2>&1; then
  echo "FAIL: regsvr could not register the test server"
  cat "$work/regsvr.log"
  exit 1
fi

# On that display, whatever Qt platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/forms_window_inner.sh" "$bin/tests/forms_demo" "$work"
status=$?
if [[ -f $work/forms_window.png ]]; then
  cp "$work/forms_window.png" "$bin/forms_window.png"
  echo "screenshot: $bin/forms_window.png"
fi
exit $status
