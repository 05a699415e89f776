#!/usr/bin/env bash
# tilvo's start-up beside its peers, measured side by side in one run under Xvfb with openbox:
# time from start to its window on screen, peak memory (VmHWM), and tilvo's CPU use while it
# counts down. Prints one table. Usage: bash bench/startup.sh [runs]   (build first)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
runs=${1:-5}
if [[ -z ${BENCH_INSIDE:-} ]]; then
  export BENCH_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
openbox >/dev/null 2>&1 &
sleep 0.5
export XDG_DATA_HOME=$(mktemp -d)
"$build/bin/regsvr" "$build/lib/Sevlit.ocx" >/dev/null

# The peers of the table, from Debian's packages, for this script only.
for peer in zenity x11-utils; do
  dpkg-query -W -f='${Status}' "$peer" 2>/dev/null | grep -q 'install ok installed' ||
    apt-get install -y -qq --no-install-recommends "$peer" >/dev/null 2>&1 || true
done

law="Закон Тилво: всякая вещь, способная подвести, заранее выбрала для этого минуту."

# One measurement: prints "milliseconds-to-window peak-kB" for a command and its window title.
measure() {
  local title=$1
  shift
  local t0 t1 pid hwm
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  # Poll closely: xdotool's own --sync waits half a second between looks.
  for _ in $(seq 4000); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.002
  done
  t1=$(date +%s%N)
  sleep 1.5 # let it settle: the peak of its start, not of a half-made window
  hwm=$(awk '/VmHWM/{print $2}' /proc/$pid/status 2>/dev/null)
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "$(((t1 - t0) / 1000000)) ${hwm:-0}"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

row() { # label title command...
  local label=$1 title=$2
  shift 2
  local times=() mems=()
  for _ in $(seq "$runs"); do
    read -r ms kb < <(measure "$title" "$@")
    times+=("$ms")
    mems+=("$kb")
  done
  ROW_T=$(printf '%s\n' "${times[@]}" | median)
  ROW_M=$(printf '%s\n' "${mems[@]}" | median)
  printf '| %-22s | %7s ms | %8s MB |\n' "$label" "$ROW_T" "$(echo "scale=1; $ROW_M / 1024" | bc)"
}

echo "| program                | to window  | peak memory |"
echo "|------------------------|------------|-------------|"
row "tilvo" Form1 "$build/bin/tilvo"
tilvo_t=$ROW_T tilvo_m=$ROW_M
row "bare Qt window" bare "$build/bench/bare_window"
bare_t=$ROW_T bare_m=$ROW_M
row "bare Qt window + law" bare "$build/bench/bare_window" "$law"
if command -v xmessage >/dev/null; then row "xmessage (same law)" xmessage xmessage -center "$law"; fi
if command -v zenity >/dev/null; then row "zenity (same law)" zenity-law zenity --info --title zenity-law --text "$law"; fi

# CPU while counting: tilvo left alone for its 20 seconds.
"$build/bin/tilvo" >/dev/null 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null 2>&1
hz=$(getconf CLK_TCK)
read -r u0 s0 < <(awk '{print $14, $15}' /proc/$pid/stat)
sleep 18
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
wait $pid
cpu=$(echo "scale=2; 100 * ($u1 + $s1 - $u0 - $s0) / $hz / 18" | bc)
echo
echo "tilvo start: $(echo "scale=2; $tilvo_t / $bare_t" | bc)x the bare window (goal: within 1.3x)"
echo "tilvo memory: $(echo "scale=2; $tilvo_m / $bare_m" | bc)x the bare window (goal: within 1.3x)"
echo "tilvo CPU while counting: ${cpu}% of one core (goal: under 2%)"
