#!/usr/bin/env bash
# The micro-benchmarks of this tree beside those of another build, in one run: each round runs
# every benchmark program of both builds in turn (which goes first alternates), pinned to one idle
# core, and the table gives each benchmark's median over the rounds and the ratio of this tree to
# the other.
#
#     bash bench/compare.sh BUILD [rounds] [programs...]
#
# The programs default to bench_dispatch, bench_number and bench_stopwatch; a benchmark that only
# one of the builds has is shown with a dash for the other.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
other=$(cd "${1:?usage: bash bench/compare.sh BUILD [rounds] [programs...]}" && pwd)
rounds=${2:-5}
shift $(($# >= 2 ? 2 : 1))
programs=("$@")
((${#programs[@]})) || programs=(bench_dispatch bench_number bench_stopwatch)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The core that was idlest over a second.
idle_core() {
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") |
    awk '{n = NF / 2; idle = $(n + 5) - $5; total = 0; for (i = 2; i <= n; i++) total += $(n + i) - $i
          print substr($1, 4), (total ? idle / total : 1)}' | sort -k2 -gr | head -1 | cut -d' ' -f1
}

export QT_QPA_PLATFORM=offscreen
for r in $(seq "$rounds"); do
  core=$(idle_core)
  # Each side first in every other round; each benchmark warms the core up before it counts.
  sides=(this other)
  ((r % 2)) || sides=(other this)
  for p in "${programs[@]}"; do
    for side in "${sides[@]}"; do
      dir=$build
      [[ $side == other ]] && dir=$other
      [[ -x $dir/bench/$p ]] || continue
      taskset -c "$core" "$dir/bench/$p" --benchmark_format=csv --benchmark_min_warmup_time=0.2 2>/dev/null |
        awk -F, -v s="$side" -v p="$p" 'NR > 1 && $1 !~ /^"?name/ {gsub(/"/, "", $1); print p "/" $1, $4, $5, s}' \
          >>"$work/times"
    done
  done
  echo "round $r of $rounds on core $core" >&2
done

# name cpu-time unit side
awk '{k = $1; v[k, $4] = v[k, $4] " " $2; u[k] = $3; if (!(k in seen)) {seen[k] = 1; order[++n] = k}}
     function med(s,   a, m, i, j, t) { m = split(s, a, " "); for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] + 0 < a[i] + 0) {t = a[i]; a[i] = a[j]; a[j] = t}
       return m ? ((m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2) : "" }
     END {
       printf "| %-58s | %12s | %12s | %6s |\n", "benchmark (CPU time, median of the rounds)", "this tree", "other", "ratio"
       printf "|%s|%s|%s|%s|\n", "------------------------------------------------------------", "--------------", "--------------", "--------"
       for (i = 1; i <= n; i++) { k = order[i]; a = med(v[k, "this"]); b = med(v[k, "other"])
         if (a == "" || b == "") { printf "| %-58s | %12s | %12s | %6s |\n", k, (a == "" ? "-" : sprintf("%9.1f %-2s", a, u[k])), (b == "" ? "-" : sprintf("%9.1f %-2s", b, u[k])), "-"; continue }
         printf "| %-58s | %9.1f %-2s | %9.1f %-2s | %5.2fx |\n", k, a, u[k], b, u[k], (b > 0 ? a / b : 0) } }' "$work/times"
