#!/usr/bin/env bash
# tilvo's start-up beside its peers, measured side by side in one run under Xvfb with openbox:
# the time from start until its window is on screen (mapped and viewable), until its first frame
# is drawn into it, and the peak memory of its start (VmHWM); then tilvo's CPU use while it
# counts down. The programs take turns, one run of each a round, so that the machine's noise
# falls on all of them alike. Prints one table and the ratios that the goals name.
#
#     bash bench/startup.sh [--runs N] [--against BUILD] [--no-cpu]
#
# --against BUILD: the tilvo of another build (a build folder, say of the last release) runs in
# the same rounds, and the ratios of this tree to it are printed, so that a slowdown shows before
# it lands. Build first (cmake --build --preset default).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
runs=21 against="" cpu=1
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --against) against=$(cd "$2" && pwd) || exit 2; shift 2 ;;
    --no-cpu) cpu=0; shift ;;
    [0-9]*) runs=$1; shift ;; # the old form: bench/startup.sh RUNS
    *) echo "usage: bash bench/startup.sh [--runs N] [--against BUILD] [--no-cpu]" >&2; exit 2 ;;
  esac
done
if [[ -z ${BENCH_INSIDE:-} ]]; then
  export BENCH_INSIDE=1
  args=(--runs "$runs")
  [[ -n $against ]] && args+=(--against "$against")
  ((cpu)) || args+=(--no-cpu)
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "${args[@]}"
fi
openbox >/dev/null 2>&1 &
sleep 0.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each build's tilvo finds its own library, registered by its own regsvr.
register() { # build data-home
  mkdir -p "$2"
  XDG_DATA_HOME=$2 "$1/bin/regsvr" "$1/lib/Sevlit.ocx" >/dev/null
}
register "$build" "$work/this"
[[ -n $against ]] && register "$against" "$work/other"

# The peers of the table, from Debian's packages, for this script only.
for peer in zenity x11-utils; do
  dpkg-query -W -f='${Status}' "$peer" 2>/dev/null | grep -q 'install ok installed' ||
    apt-get install -y -qq --no-install-recommends "$peer" >/dev/null 2>&1 || true
done

# What the peers show: the namesake law, one of the longer ones.
law="Закон Тилво: всякая вещь, способная подвести, заранее выбрала для этого минуту."
watch=$build/bench/window_watch

# The rows, tilvo first and the fair floor second: a key and a label each.
keys=(tilvo floor) labels=("tilvo" "bare Qt window with the law (the floor)")
if [[ -n $against ]]; then keys+=(other) labels+=("tilvo of $against"); fi
keys+=(bare) labels+=("bare Qt window, empty")
if command -v xmessage >/dev/null; then keys+=(xmessage) labels+=("xmessage showing a law"); fi
if command -v zenity >/dev/null; then keys+=(zenity) labels+=("zenity --info showing a law"); fi
launch() { # key: prints "to-window first-frame peak-kB"
  case $1 in
    tilvo) XDG_DATA_HOME=$work/this "$watch" Form1 "$build/bin/tilvo" ;;
    floor) "$watch" bare "$build/bench/bare_window" --law ;;
    other) XDG_DATA_HOME=$work/other "$watch" Form1 "$against/bin/tilvo" ;;
    bare) "$watch" bare "$build/bench/bare_window" ;;
    xmessage) "$watch" xmessage xmessage -center "$law" ;;
    zenity) "$watch" zenity-law zenity --info --title zenity-law --text "$law" ;;
  esac
}
for _ in $(seq "$runs"); do
  for k in "${keys[@]}"; do
    launch "$k" >>"$work/times-$k"
  done
done

median() { # file column
  awk -v c="$2" '$c != "-" {print $c}' "$1" | sort -n |
    awk '{a[NR] = $1} END {if (!NR) print "-"; else printf "%.1f\n", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}
declare -A W F M
echo "Medians of $runs runs each, taken in turns:"
echo
echo "| program                                    |  to window | first frame | peak memory |"
echo "|--------------------------------------------|------------|-------------|-------------|"
for i in "${!keys[@]}"; do
  k=${keys[$i]}
  W[$k]=$(median "$work/times-$k" 1) F[$k]=$(median "$work/times-$k" 2) M[$k]=$(median "$work/times-$k" 3)
  printf '| %-42s | %7s ms | %8s ms | %8s MB |\n' "${labels[$i]}" "${W[$k]}" "${F[$k]}" \
    "$(awk -v kb="${M[$k]}" 'BEGIN {printf "%.1f", kb / 1024}')"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else printf "-"}'; }
echo
echo "tilvo beside the bare window with the law: to window $(ratio "${W[tilvo]}" "${W[floor]}")x," \
  "first frame $(ratio "${F[tilvo]}" "${F[floor]}")x (goal: within 1.1x each)," \
  "memory $(ratio "${M[tilvo]}" "${M[floor]}")x (goal: within 1.3x)"
if [[ -n $against ]]; then
  echo "this tilvo beside the tilvo of $against: to window $(ratio "${W[tilvo]}" "${W[other]}")x," \
    "first frame $(ratio "${F[tilvo]}" "${F[other]}")x, memory $(ratio "${M[tilvo]}" "${M[other]}")x"
fi

((cpu)) || exit 0
# CPU while counting: tilvo left alone for its 20 seconds.
XDG_DATA_HOME=$work/this "$build/bin/tilvo" >/dev/null 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null 2>&1
hz=$(getconf CLK_TCK)
read -r u0 s0 < <(awk '{print $14, $15}' /proc/$pid/stat)
sleep 18
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
wait $pid
echo "tilvo CPU while counting: $(awk -v t=$((u1 + s1 - u0 - s0)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / hz / 18}')% of one core (goal: under 2%)"
