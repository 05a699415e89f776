#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a bounded time, starting from its
# seed corpus in fuzz/corpus/ and its dictionary in fuzz/dict/. Fails when any target crashes or
# breaks an invariant; the input that did it is kept in build-fuzz/fuzz-artifacts/. TILVO_JOBS
# limits the build's jobs (one a core).
#
#     bash scripts/fuzz.sh [seconds-per-target] [target...]     # default: 20 s, every target
#
# A kept input reproduces with: build-fuzz/fuzz/<target>_fuzz build-fuzz/fuzz-artifacts/<file>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-fuzz # the fuzz preset's
seconds=${1:-20}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(variant propertybag registry isdate controls arrangement roundtrip)
fi

# The fuzz build's compiler besides what every build needs; the targets draw as tilvo does.
bash "$here/scripts/setup.sh" build run fuzz

source "$here/scripts/jobs.sh"
(cd "$here" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$jobs")

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_odr_violation=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$here/tests/soak/lsan.supp:print_suppressions=0
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=()
for t in "${targets[@]}"; do
  fuzzer=$build/fuzz/${t}_fuzz
  [[ -x $fuzzer ]] || { echo "fuzz: no target $t"; failed+=("$t"); continue; }
  work=$build/fuzz-corpus/$t # what the run adds; the seeds in fuzz/corpus stay as they are
  log=$build/fuzz-$t.log
  mkdir -p "$work"
  dict=()
  [[ -f $here/fuzz/dict/$t.dict ]] && dict=(-dict="$here/fuzz/dict/$t.dict")
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$t-" "${dict[@]}" "$work" "$here/fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: no crash in ${seconds} s ($runs runs)"
  else
    echo "fuzz: $t: CRASH (log $log)"
    # What broke, and where, without libFuzzer's own frames.
    sed -n -E '/invariant broken|ERROR: |runtime error/,$p' "$log" |
      grep -v -E '^ +#[0-9]+ .*(fuzzer::|libc\.so|__sanitizer_|/nptl/|/stdlib/|/signal/)' |
      grep -v -E '^(stat::|MS: |0x[0-9a-f]{2},)' | head -n 40
    failed+=("$t")
  fi
done
if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: every target ran ${seconds} s without a crash"
