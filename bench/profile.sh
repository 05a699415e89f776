#!/usr/bin/env bash
# Where tilvo's start goes, step by step, from exec to the first frame on screen, beside the bare
# window with the law (bench/bare_window --law). Each step is a user-space probe (perf probe) on a
# function that begins or ends it; the probes are timed by the kernel, so the run is slowed only
# where a probe fires. Prints the median over the runs of each step's time since exec.
#
#     sudo bash bench/profile.sh [runs] [build]   (build first; needs linux-perf and root)
#
# build: the build whose tilvo is profiled (build/ by default, or say an older one); the bare
# window and the watcher are this tree's.
# The times are those of a run under perf, somewhat longer than bench/startup.sh's; what counts
# is where they fall between the steps.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
tools=${BUILD_DIR:-$here/build}
build=$(cd "${2:-$tools}" && pwd)
if [[ -z ${BENCH_INSIDE:-} ]]; then
  export BENCH_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$runs" "$build"
fi
openbox >/dev/null 2>&1 &
sleep 0.5
export XDG_DATA_HOME=$(mktemp -d)
"$build/bin/regsvr" "$build/lib/Sevlit.ocx" >/dev/null

lib=/usr/lib/x86_64-linux-gnu
group=tilvoprof
trap 'perf probe -q -d "$group:*" 2>/dev/null; rm -rf "$XDG_DATA_HOME" "$work"' EXIT
work=$(mktemp -d)
perf probe -q -d "$group:*" 2>/dev/null
probe() { # binary event function
  perf probe -q -x "$(readlink -f "$1")" --no-demangle -a "$group:$2=$3" ||
    echo "profile: no probe $2 on $3 in $1" >&2
}
probe "$build/bin/tilvo" main main
probe "$tools/bench/bare_window" main_bare main
probe $lib/libQt6Widgets.so.6 qapp '_ZN12QApplicationC2ERiPPci%return'
probe "$build/lib/libplatform.so" registry _ZN8platform8Registry10sharedViewEv
probe "$build/lib/libplatform.so" registry_end '_ZN8platform8Registry10sharedViewEv%return'
probe "$build/lib/libplatform.so" server_checks _ZN8platform21requireSafeServerFileERK7QString
probe "$build/lib/libplatform.so" dlopen '_ZN8platform18libraryFileProblemERK7QString%return'
probe "$build/lib/Sevlit.ocx" sevlit DllGetClassObject
probe "$build/lib/libplatform.so" form _ZN8platform4FormC2ERKNS_10FormDesignE
probe "$build/lib/libplatform.so" form_end '_ZN8platform4FormC2ERKNS_10FormDesignE%return'
probe $lib/libQt6Gui.so.6 fontdb _ZN19QFontconfigDatabase20populateFontDatabaseEv
probe $lib/libQt6Gui.so.6 fontdb_end '_ZN19QFontconfigDatabase20populateFontDatabaseEv%return'
probe $lib/libfontconfig.so.1 fc_config FcInitLoadConfigAndFonts
probe $lib/libfontconfig.so.1 fc_config_end 'FcInitLoadConfigAndFonts%return'
probe $lib/libQt6Gui.so.6 a11y _ZN20QSpiAccessibleBridgeC2Ev
probe $lib/libQt6Gui.so.6 a11y_end '_ZN20QSpiAccessibleBridgeC2Ev%return'
probe "$build/bin/tilvo" onload _ZN10MainWindow7startUpEv
probe $lib/libXcursor.so.1 cursor XcursorLibraryLoadCursor
probe $lib/libxcb.so.1 map xcb_map_window
probe "$build/lib/libplatform.so" editor _ZN8platform7TextBox11buildEditorEv
probe "$build/lib/libplatform.so" editor_end '_ZN8platform7TextBox11buildEditorEv%return'
probe "$build/lib/libplatform.so" shows _ZN8platform15runPendingShowsEv
probe "$build/lib/libplatform.so" shows_end '_ZN8platform15runPendingShowsEv%return'
probe $lib/libQt6Core.so.6 loop _ZN16QCoreApplication4execEv
probe "$build/lib/libplatform.so" paint _ZN8platform4Form10paintEventEP11QPaintEvent
probe $lib/libxcb-shm.so.0 frame xcb_shm_put_image

# One run: the time since exec (ms) of the first firing of each probe, "event ms" a line.
run() { # title out command...
  local title=$1 out=$2
  shift 2
  "$tools/bench/window_watch" --settle 0 "$title" \
    perf record -q -e "$group:*" -e sched:sched_process_exec -o "$work/perf.data" "$@" >/dev/null
  perf script -i "$work/perf.data" -F time,event 2>/dev/null |
    awk '{t = $1 + 0; e = $2; sub(/:$/, "", e); sub(/^.*:/, "", e); sub(/__return$/, "", e)
          if (e == "sched_process_exec") t0 = t
          else if (!(e in seen)) { seen[e] = 1; printf "%s %.2f\n", e, (t - t0) * 1000 } }' >>"$out"
}
for _ in $(seq "$runs"); do
  run Form1 "$work/tilvo" "$build/bin/tilvo"
  run bare "$work/bare" "$tools/bench/bare_window" --law
done

median() { # file event
  awk -v e="$2" '$1 == e {print $2}' "$1" | sort -n |
    awk '{a[NR] = $1} END {if (NR) print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; else print "-"}'
}
step() { # label event
  printf '| %-44s | %8s | %8s |\n' "$1" "$(median "$work/tilvo" "$2")" "$(median "$work/bare" "$2")"
}
echo "Median ms since exec over $runs runs each, under perf:"
echo
echo "| step                                         |    tilvo |     bare |"
echo "|----------------------------------------------|----------|----------|"
printf '| %-44s | %8s | %8s |\n' "main() reached: libraries loaded" "$(median "$work/tilvo" main)" "$(median "$work/bare" main_bare)"
step "application object made: display, plugins" qapp
step "main window's build begins" form
step "registry read begins" registry
step "registry read" registry_end
step "Sevlit.ocx's file checks begin" server_checks
step "Sevlit.ocx's file checked, loading begins" dlopen
step "Sevlit.ocx's factory asked" sevlit
step "font configuration loading begins" fc_config
step "font configuration loaded" fc_config_end
step "font database begins" fontdb
step "font database done" fontdb_end
step "accessibility bridge begins" a11y
step "accessibility bridge done" a11y_end
step "main window built" form_end
step "start-up steps (onLoad)" onload
step "first mouse pointer loaded from the theme" cursor
step "window mapped (request sent)" map
step "text box's editor begins" editor
step "text box's editor made" editor_end
step "hosted controls' Show begins" shows
step "hosted controls' Show done" shows_end
step "event loop entered" loop
step "first paint of the main window" paint
step "first frame sent to the X server" frame
