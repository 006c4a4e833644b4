#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into BUILD_DIR and fuzzes them on every core: the dialogue for SECONDS, starting from the seeds
# and the recorded cases, then the locale name for a quarter of that, starting from its seeds.
# A finding leaves its input as crash-* in BUILD_DIR/findings/TARGET and fails.
#   tests/fuzz/run-fuzzer.sh BUILD_DIR SECONDS
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
case $build in /*) ;; *) build=$top/$build ;; esac
CXX=clang++ cmake -S "$top" -B "$build" -DNEWTON_ROOTS_FUZZ=ON -DNEWTON_ROOTS_BUILD_TESTS=OFF -DNEWTON_ROOTS_WERROR=ON \
  -DNEWTON_ROOTS_BUILD_BENCHMARK=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target dialogue_fuzz locale_name_fuzz -j "$(nproc)"
workers=$(nproc)

# fuzz TARGET SECONDS SEED_FOLDER...
fuzz() {
  target=$1
  time=$2
  shift 2
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  cd "$build/findings/$target"
  status=0
  "$build/tests/fuzz/$target" -jobs="$workers" -workers="$workers" -max_total_time="$time" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$build/corpus/$target" "$@" >fuzz.log 2>&1 || status=$?
  runs=$(grep -h '^Done' fuzz-*.log 2>/dev/null | awk '{s += $2} END {print s + 0}')
  echo "fuzzing $target: $runs executions in ${time}s on $workers workers"
  if [ "$status" -ne 0 ] || ls crash-* leak-* timeout-* oom-* >/dev/null 2>&1; then
    echo "the fuzzer found a failing input in $build/findings/$target:" >&2
    ls crash-* leak-* timeout-* oom-* 2>/dev/null >&2 || true
    tail -n 40 fuzz-*.log >&2
    exit 1
  fi
}

fuzz dialogue_fuzz "$seconds" "$here/seeds" "$top/tests/cases"
fuzz locale_name_fuzz $((seconds / 4 > 0 ? seconds / 4 : 1)) "$here/locale-seeds"
