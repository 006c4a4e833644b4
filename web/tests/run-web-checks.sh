#!/usr/bin/env bash
# The browser edition, built here with emscripten (its unit tests too), against the native programs:
#   - the unit tests compiled to WebAssembly, run by node, and the page's line editing under node;
#   - the WebAssembly module run by node as a console program on every recorded case of both
#     programs: standard output byte for byte as recorded, the same exit status, nothing on
#     standard error;
#   - the fuzzer's seeds (extreme numbers, refusals, odd bytes) and refusals typed by hand, through
#     both programs, and the companion's options: the same standard output, standard error and
#     status as the native build;
#   - the page in headless Chromium and in headless Firefox ESR (page_checks.js, the two at once):
#     typed cases, a refusal, the key wait, the picture against the companion's map, the phone's
#     width, no request leaving the page.
# Needs emscripten, googletest, node, npm (the web build installs the locked packages), chromium
# and firefox-esr.
#   web/tests/run-web-checks.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath "$1")
web=$(realpath -m "$2")
export NODE_PATH=/usr/share/nodejs
cmake -S "$top" -B "$web" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/emscripten.cmake" \
    -DNEWTON_ROOTS_BUILD_TESTS=ON -DNEWTON_ROOTS_BUILD_BENCHMARK=OFF -DNEWTON_ROOTS_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$web" -j "$(nproc)"

echo "== clang-tidy on the browser edition's own files, as emscripten compiles them"
# em++ adds the target and the system headers itself; the analyser cannot see that the software
# type's division is reached with a nonzero divisor only (both_finite_nonzero guards it).
sysroot=/usr/share/emscripten/cache/sysroot
(cd "$top" && git ls-files 'web/*.cpp' 'console/*_web.cpp') | sed "s|^|$top/|" |
    xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$web" --checks=-clang-analyzer-core.DivideZero \
        --header-filter='(web|console)/' --extra-arg=--target=wasm32-unknown-emscripten \
        --extra-arg=--sysroot=$sysroot --extra-arg=-isystem$sysroot/include/compat
module=$web/web/newton-roots-web.js
runner=$top/web/console_runner.js
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { passed=$((passed + 1)); }

# shellcheck source=tests/recorded-cases.sh
. "$top/tests/recorded-cases.sh"
under_node() {  # the module's arguments (none, or explain), then the input and output files
    local arguments=("${@:1:$#-3}") input=${*: -3:1} out=${*: -2:1} err=${*: -1:1}
    node "$runner" "$module" "${arguments[@]}" <"$input" >"$out" 2>"$err"
}

echo "== the unit tests as WebAssembly under node"
if node "$web/tests/unit_tests.js" --gtest_brief=1 >"$work/unit.log" 2>&1; then
    passed=$((passed + 1))
else
    cat "$work/unit.log" >&2
    fail "unit tests under node"
fi

echo "== the page's line editing under node"
if node "$top/web/tests/terminal_line_test.js"; then
    passed=$((passed + 1))
else
    fail "the line editing"
fi

echo "== the module under node: the recorded cases"
recorded_cases case "$top/tests/cases" under_node
echo "== the module under node: the companion's recorded cases"
recorded_cases "companion case" "$top/tests/explain_cases" under_node explain

answers_as_native() {  # what, input file, program, its options...
    local what=$1 input=$2 program=$3 argument="" native_status web_status
    shift 3
    [ "$program" = newton-roots-explain ] && argument=explain
    set +e
    "$native/$program" "$@" <"$input" >"$work/native.out" 2>"$work/native.err"
    native_status=$?
    node "$runner" "$module" $argument "$@" <"$input" >"$work/web.out" 2>"$work/web.err"
    web_status=$?
    set -e
    if cmp -s "$work/native.out" "$work/web.out" && cmp -s "$work/native.err" "$work/web.err" &&
        [ "$native_status" = "$web_status" ]; then
        passed=$((passed + 1))
    else
        fail "$what through $program: status $web_status (native $native_status) or output differs"
        diff "$work/native.out" "$work/web.out" >&2 || true
        diff "$work/native.err" "$work/web.err" >&2 || true
    fi
}

same_as_native() {  # what, input file: through both programs
    local program
    for program in newton-roots newton-roots-explain; do
        answers_as_native "$1" "$2" "$program"
    done
}

echo "== the module under node: the fuzzer's seeds and refusals, as the native programs answer"
for input in "$top"/tests/fuzz/seeds/*; do
    same_as_native "seed $(basename "$input")" "$input"
done
refusals=('abc\n' '12\n' '-1\n' '' '2\n1 -3\n' '2\n1 -3 2 abc\n' '2\n0 1 2\n' '2\n1e39 1 1\n' '2\n1 0x10 1\n'
    '99999999999\n' '2\n1 nan 1\n' '2\n1,5 1 1\n')
for input in "${refusals[@]}"; do
    printf '%b' "$input" >"$work/input"
    same_as_native "refusal '$input'" "$work/input"
done

echo "== the module under node: the companion's options, as the native companion answers them"
# Not --help or --picture: the native build may have libpng, which the browser edition has not.
option_sets=('--start=0,1' '--start=-2' '--window=0.5' '--window=1,1,0.25' '--size=21x11 --map-steps=20'
    '--course-steps=1' '--start=abc' '--size=0x5' '--bogus' '--version' '-- --start=1' '--window=1,1,1e-6')
for options in "${option_sets[@]}"; do
    # shellcheck disable=SC2086 # each set is split into its options
    answers_as_native "companion options '$options'" "$top/tests/cases/x3_minus_1.in" newton-roots-explain $options
done

if [ "${NEWTON_ROOTS_SKIP_BROWSER:-}" != 1 ]; then
    # Both browsers at once, each into its own log, shown in turn; the screenshot is Chromium's.
    browsers=(chromium firefox)
    declare -A checking=([chromium]=Chromium [firefox]=Firefox)
    pids=()
    for browser in "${browsers[@]}"; do
        screenshot=()
        [ "$browser" = chromium ] && screenshot=("$web/newton-roots-page.png")
        NODE_PATH=$web/web/npm/node_modules node "$top/web/tests/page_checks.js" --browser="$browser" \
            "$web/newton-roots.html" "$native" "$top/tests" "${screenshot[@]}" >"$work/$browser.log" 2>&1 &
        pids+=($!)
    done
    for index in "${!browsers[@]}"; do
        browser=${browsers[$index]}
        echo "== the page in headless ${checking[$browser]}"
        if wait "${pids[$index]}"; then
            passed=$((passed + 1))
            cat "$work/$browser.log"
        else
            cat "$work/$browser.log" >&2
            fail "the page in ${checking[$browser]}"
        fi
    done
fi

echo "passed: $passed, failed: $failures"
[ "$failures" -eq 0 ]
