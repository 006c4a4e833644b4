#!/bin/sh
# Builds the dialogue's fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into BUILD_DIR and fuzzes it for SECONDS on every core, starting from the seeds and
# the recorded cases. A finding leaves its input as crash-* in BUILD_DIR/findings and fails.
#   tests/fuzz/run-fuzzer.sh BUILD_DIR SECONDS
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
CXX=clang++ cmake -S "$top" -B "$build" -DNEWTON_ROOTS_FUZZ=ON -DNEWTON_ROOTS_BUILD_TESTS=OFF \
  -DNEWTON_ROOTS_BUILD_BENCHMARK=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target dialogue_fuzz -j "$(nproc)"
mkdir -p "$build/corpus" "$build/findings"
workers=$(nproc)
cd "$build/findings"
status=0
"$top/$build/dialogue_fuzz" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$top/$build/corpus" "$here/seeds" "$top/tests/cases" >fuzz.log 2>&1 || status=$?
runs=$(grep -h '^Done' fuzz-*.log 2>/dev/null | awk '{s += $2} END {print s + 0}')
echo "fuzzing: $runs executions in ${seconds}s on $workers workers"
if [ "$status" -ne 0 ] || ls crash-* leak-* timeout-* oom-* >/dev/null 2>&1; then
  echo "the fuzzer found a failing input:" >&2
  ls crash-* leak-* timeout-* oom-* 2>/dev/null >&2 || true
  tail -n 40 fuzz-*.log >&2
  exit 1
fi
