#!/usr/bin/env bash
# The Windows program, cross-built with mingw-w64 and checked under Wine:
#   - the unit tests (the arithmetic on x87 code, the key decision table, the dialogue from a
#     hostile floating-point environment: rounding downward, flush-to-zero) as a Windows program;
#   - every recorded case through newton-roots.exe with Russian settings (ANSI 1251, OEM 866),
#     byte for byte against the case converted to code page 866 with CR LF line ends;
#   - the companion's recorded cases through newton-roots-explain.exe, the same way;
#   - refused input, its message in code page 866 on standard error;
#   - the fuzzer's seeds (extreme numbers, refusals, odd bytes): the same status, output and error
#     as the Linux program;
#   - Western settings (code page 437, no Cyrillic) with standard output not a console: UTF-8, with
#     a byte order mark in a new file only, none in a file appended to or in a pipe;
#   - the console path under tmux with Western settings: the Cyrillic texts show right, the wait
#     holds until a key, an arrow key, a letter or Escape ends it; with standard output in a file
#     the report goes there (UTF-8) and the console shows the final prompt; with standard output a
#     pipe the program ends without a wait;
#   - the companion's map on Wine's console without colour (no escape text on the screen), the
#     console's line ended after the key, standard output getting nothing after the prompt, and
#     keys typed while the program worked taken as the key, none of them left for cmd.
# Needs g++-mingw-w64-i686, wine, wine32 and tmux.
#   tests/windows/run-wine-checks.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$top/build-win}")  # Wine wants an absolute WINEPREFIX
cases=$top/tests/cases

cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" -DNEWTON_ROOTS_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
exe=$build/newton-roots.exe

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$top/tests/program/make_test_locales.sh" "$build/locales"
export LOCPATH=$build/locales
[ -d "$WINEPREFIX" ] || wine wineboot --init >/dev/null 2>&1
# shellcheck source=tests/checks.sh
. "$top/tests/checks.sh"
# A tmux server of this run's own: another run's exit does not end its sessions.
tmux_socket=newton-wine-$$
before_exit() { tmux -L "$tmux_socket" kill-server 2>/dev/null || true; }

# What the Windows program writes for a text recorded in UTF-8: code page 866, CR LF line ends.
as_windows_bytes() { iconv -f UTF-8 -t CP866 | perl -pe 's/\n/\r\n/g'; }

echo "== unit tests as a Windows program"
if LANG=ru_RU.UTF-8 wine "$build/tests/unit_tests.exe" --gtest_brief=1 >"$work/unit.log" 2>&1; then
    pass
else
    cat "$work/unit.log" >&2
    fail "unit tests under Wine"
fi

# shellcheck source=tests/recorded-cases.sh
. "$top/tests/recorded-cases.sh"
cases_expected=as_windows_bytes
under_wine() {  # the .exe, then the input and output files
    local attempt status
    for attempt in 1 2; do
        status=0
        LANG=ru_RU.UTF-8 wine "$1" <"$2" >"$3" 2>"$4" || status=$?
        # Nothing at all on standard output is Wine failing to start the program, not the program.
        [ -s "$3" ] && break
        echo "$(basename "$2" .in): Wine started nothing (status $status), once more" >&2
    done
    return "$status"
}

echo "== recorded cases with Russian settings"
recorded_cases case "$cases" under_wine "$exe"
echo "== the companion's recorded cases with Russian settings"
recorded_cases "companion case" "$top/tests/explain_cases" under_wine "$build/newton-roots-explain.exe"

echo "== refused input"
banner='Программа демонстрирует решение алгебраического уравнения методом Ньютона
Задайте порядок уравнения: '
coefficient_prompts='Задайте коэффициенты полинома через пробел:
от a0 при X в N-ой степени до aN свободный член
a()= '
refused() {  # input, message, what is shown between the degree prompt and the final one
    local input=$1 message=$2 shown=${3:-}
    set +e
    printf '%b' "$input" | LANG=ru_RU.UTF-8 wine "$exe" >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    printf '%s\n' "$message" | as_windows_bytes >"$work/expected_err"
    printf '%s%sНажмите любую клавишу' "$banner" "$shown" | as_windows_bytes >"$work/expected_out"
    if [ "$got" != 1 ] || ! cmp -s "$work/err" "$work/expected_err" || ! cmp -s "$work/out" "$work/expected_out"; then
        fail "refused input '$input' (status $got)"
    else
        pass
    fi
}
refused 'abc\n' 'Ошибка: порядок уравнения должен быть целым числом, а введено: "abc"'
refused '12\n' 'Ошибка: порядок уравнения не может быть больше 9, а введено: "12"'
refused '2\r\n1 -3 2 abc\r\n' 'Ошибка: коэффициент a2 последний, а после него в строке введено: "abc"' \
    "$coefficient_prompts"

echo "== Western settings, standard output a file or a pipe: UTF-8"
as_utf8_crlf() { perl -pe 's/\n/\r\n/g'; }
western() {  # label, expected file, actual file
    if cmp -s "$2" "$3"; then pass; else
        fail "Western settings: $1"
        cmp "$2" "$3" >&2 || true
    fi
}
rm -f "$work/new.txt"
LANG=en_US.UTF-8 wine "$exe" <"$cases/x2_minus_3x_plus_2.in" >"$work/new.txt" || true
{ printf '\xef\xbb\xbf'; as_utf8_crlf <"$cases/x2_minus_3x_plus_2.out"; } >"$work/expected"
western "a new file starts with a byte order mark" "$work/expected" "$work/new.txt"
printf 'before\r\n' >"$work/appended.txt"
LANG=en_US.UTF-8 wine "$exe" <"$cases/x2_minus_3x_plus_2.in" >>"$work/appended.txt" || true
{ printf 'before\r\n'; as_utf8_crlf <"$cases/x2_minus_3x_plus_2.out"; } >"$work/expected"
western "a file appended to gets no byte order mark" "$work/expected" "$work/appended.txt"
LANG=en_US.UTF-8 wine "$exe" <"$cases/x2_minus_3x_plus_2.in" | cat >"$work/piped.txt" || true
as_utf8_crlf <"$cases/x2_minus_3x_plus_2.out" >"$work/expected"
western "a pipe gets no byte order mark" "$work/expected" "$work/piped.txt"
rm -f "$work/err.txt"
printf '2\n0 1 2\n' | LANG=en_US.UTF-8 wine "$exe" >/dev/null 2>"$work/err.txt" || true
{ printf '\xef\xbb\xbf'; printf '%s\n' 'Ошибка: старший коэффициент a0 равен нулю, и степень многочлена ниже введённого порядка 2' |
    as_utf8_crlf; } >"$work/expected"
western "standard error in a new file" "$work/expected" "$work/err.txt"

echo "== the same answers as the Linux program, for the fuzzer's seeds"
linux=${NEWTON_ROOTS_LINUX_PROGRAM:-$top/build/newton-roots}
if [ ! -x "$linux" ]; then
    cmake -S "$top" -B "$top/build" >/dev/null && cmake --build "$top/build" --target newton-roots -j "$(nproc)"
fi
for input in "$top"/tests/fuzz/seeds/*; do
    set +e
    # The C locale: its texts are UTF-8, and its echo of typed text ASCII, as the Windows program's.
    LC_ALL=C setsid "$linux" <"$input" >"$work/linux_out" 2>"$work/linux_err"
    linux_status=$?
    LANG=ru_RU.UTF-8 wine "$exe" <"$input" >"$work/out" 2>"$work/err"
    got=$?
    set -e
    as_windows_bytes <"$work/linux_out" >"$work/expected_out"
    as_windows_bytes <"$work/linux_err" >"$work/expected_err"
    if [ "$got" != "$linux_status" ] || ! cmp -s "$work/out" "$work/expected_out" ||
        ! cmp -s "$work/err" "$work/expected_err"; then
        fail "seed $(basename "$input"): Windows status $got, Linux $linux_status, or the output differs"
    else
        pass
    fi
done

echo "== the console under tmux with Western settings"
session=0
screen() { tmux -L "$tmux_socket" capture-pane -p -t "check$session"; }
wait_for() {  # text, seconds
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        screen | grep -qF -- "$1" && return 0
        sleep 0.3
    done
    return 1
}
# In session `session`: the final prompt shows within `seconds`, the wait holds, and `key` ends it
# with status 0. False, with the failure said, otherwise.
waits_then_ends() {  # label, seconds for the prompt, key
    local label=$1 seconds=$2 key=$3
    if ! wait_for 'Нажмите любую клавишу' "$seconds"; then
        fail "$label: no final prompt"
        screen >&2
        return 1
    fi
    sleep 1.5
    if screen | grep -q 'EXIT='; then
        fail "$label: the wait did not hold"
        return 1
    fi
    tmux -L "$tmux_socket" send-keys -t "check$session" "$key"
    if ! wait_for 'EXIT=0' 20; then
        fail "$label: the key did not end the wait"
        screen >&2
        return 1
    fi
}
# A new session whose shell runs `command` in the build folder, once it shows the degree prompt.
# False, with the failure said, where it does not.
prompted_session() {  # label, command
    session=$((session + 1))
    tmux -L "$tmux_socket" new-session -d -s "check$session" -x 160 -y 40 \
        "cd '$build' && LANG=en_US.UTF-8 $2"
    if ! wait_for 'Задайте порядок уравнения:' 60; then  # the screen drops trailing blanks
        fail "$1: no degree prompt"
        screen >&2
        return 1
    fi
}
# The degree of x^2 - 3x + 2 typed at its prompt, for the coefficients to follow.
type_degree() {
    tmux -L "$tmux_socket" send-keys -t "check$session" "2" Enter
    wait_for 'a()=' 20 || true
}
console_check() {  # label, command, keys to type before the wait (or ""), key that ends the wait
    local label=$1 command=$2 typed=$3 key=$4
    prompted_session "$label" "$command; echo EXIT=\$?; sleep 600" || return
    if [ -n "$typed" ]; then
        type_degree
        tmux -L "$tmux_socket" send-keys -t "check$session" "1 -3 2" Enter
    fi
    waits_then_ends "$label" 30 "$key" || return
    if ! screen | grep -qF 'Программа демонстрирует решение алгебраического уравнения методом Ньютона' ||
        ! screen | grep -qF 'x2=1 0i'; then
        fail "$label: the texts do not show right"
        screen >&2
        return
    fi
    pass
}
console_check "typed in the console, ended by an arrow" "wine newton-roots.exe" yes Up
# Wine binds its console to the terminal only through its own standard input, so the file is
# redirected the Windows way, by cmd, as a user would in a console window.
cp "$cases/x2_minus_3x_plus_2.in" "$build/case.in"
console_check "input from a file, ended by a letter" "wine cmd /c 'newton-roots.exe < case.in'" "" x
# Wine's console sends Escape without its character: the key's code ends the wait.
console_check "input from a file, ended by Escape" "wine cmd /c 'newton-roots.exe < case.in'" "" Escape

# The report in a file, in UTF-8 as code page 437 has no Cyrillic; the console shows the prompt.
# A session whose command writes the report of case.in to report.txt; `$work/expected` is then
# that report as the program writes it to a file.
report_session() {  # command, what the wait is for
    session=$((session + 1))
    rm -f "$build/report.txt"
    tmux -L "$tmux_socket" new-session -d -s "check$session" -x 160 -y 40 \
        "cd '$build' && LANG=en_US.UTF-8 wine cmd /c '$1'; echo EXIT=\$?; sleep 600"
    waits_then_ends "$2" 60 x || return
    { printf '\xef\xbb\xbf'; perl -pe 's/\n/\r\n/g' <"$cases/x2_minus_3x_plus_2.out"; } >"$work/expected"
}
redirected_check() {
    report_session 'newton-roots.exe < case.in > report.txt' "report in a file, prompt on the console" || return
    if screen | grep -qF 'x2=1 0i' || ! cmp -s "$build/report.txt" "$work/expected"; then
        fail "report in a file: the report reached the console or the file differs"
        screen >&2
        return
    fi
    pass
}
redirected_check

# Standard output a pipe: its reader owns the console, so the program ends after the report with
# no wait; the texts go through the pipe in UTF-8 and show right.
piped_check() {
    prompted_session "standard output a pipe" "wine newton-roots.exe | cat; echo ENDED; sleep 600" || return
    type_degree
    tmux -L "$tmux_socket" send-keys -t "check$session" "1 -3 2" Enter
    if ! wait_for 'ENDED' 30 || ! screen | grep -qF 'Нажмите любую клавишу' || ! screen | grep -qF 'x2=1 0i'; then
        fail "standard output a pipe: the program waited for a key, or the texts do not show right"
        screen >&2
        return
    fi
    pass
}
piped_check

# The companion's map on Wine's console: the console takes the virtual terminal mode but shows its
# sequences as text, so the map has no colour there, only its letters, and no row wraps.
companion_check() {
    session=$((session + 1))
    tmux -L "$tmux_socket" new-session -d -s "check$session" -x 160 -y 60 \
        "cd '$build' && LANG=en_US.UTF-8 wine cmd /c 'newton-roots-explain.exe < case.in'; echo EXIT=\$?; sleep 600"
    waits_then_ends "the companion on the console" 60 x || return
    if screen | grep -qF '[0m' || screen | grep -q $'\x1b' || ! screen | grep -qE '^ *-?[0-9.]* +[A-Z.*]{41}$'; then
        fail "the companion on Wine's console: escape text on the screen, or no map"
        screen >&2
        return
    fi
    pass
}
companion_check

# After the key the console's line ends there, as on a terminal: what the shell writes next
# starts a line of its own, and standard output got nothing after the prompt.
line_end_check() {
    report_session 'newton-roots.exe < case.in > report.txt & echo AFTER' "the line ended after the key" || return
    if screen | grep -qF 'клавишуAFTER' || ! screen | grep -qx 'AFTER *' || ! cmp -s "$build/report.txt" "$work/expected"; then
        fail "after the key: the console's line did not end, or standard output got more than the prompt"
        screen >&2
        return
    fi
    pass
}
line_end_check

# Keys typed while the program works are the one key press, and are discarded: the wait ends at
# once, and cmd's next read gets only what is typed after it, not the remains of `dir` Enter.
typed_ahead_check() {
    printf '@echo off\r\nnewton-roots.exe\r\nset /p LINE=next:\r\necho GOT=[%%LINE%%]\r\n' >"$build/ahead.bat"
    prompted_session "keys typed ahead" "wine cmd /c ahead.bat; echo EXIT=\$?; sleep 600" || return
    type_degree
    # At once: the command line is queued before the report is out.
    tmux -L "$tmux_socket" send-keys -t "check$session" "1 -3 2" Enter "dir" Enter
    if ! wait_for 'next:' 30 || ! screen | grep -qF 'x2=1 0i'; then
        fail "keys typed ahead: the wait did not end"
        screen >&2
        return
    fi
    tmux -L "$tmux_socket" send-keys -t "check$session" "after" Enter
    if ! wait_for 'EXIT=0' 20 || ! screen | grep -qF 'GOT=[after]'; then
        fail "keys typed ahead: what was typed before the wait reached cmd"
        screen >&2
        return
    fi
    pass
}
typed_ahead_check

finish "Windows under Wine"
