#!/usr/bin/env bash
# The Linux program on another CPU, cross-built with Debian's compilers and run under qemu-user
# with the cross sysroot (32-bit x86 runs on the x86-64 host itself, with the sysroot's loader):
#   - the unit tests (the arithmetic in the software extended type against the golden table, on
#     big-endian and 32-bit CPUs too, and the x87 type from a hostile environment);
#   - every recorded case byte for byte: standard output, an empty standard error, the status,
#     and the companion's recorded cases the same way (its map makes hundreds of searches more);
#   - the recorded cases again with the floating-point environment made hostile before main by a
#     preloaded shim (rounding downward, flush-to-zero): the program pins it and prints the same;
#   - refused input: the message on standard error and the prompts on standard output.
# The texts are compared in UTF-8 with a UTF-8 locale name in the environment: the sysroot has no
# iconv converter modules, and that is what the program writes either way.
# CPUs by their Debian names; each needs its g++-<triplet> and, but for i386, qemu-user:
#   tests/cross/run-cross-checks.sh CPU [BUILD_DIR]
# NEWTON_ROOTS_CASE_SAMPLE=N runs every Nth recorded case only (1, every case, by default).
set -euo pipefail
cpu=${1:-}
case $cpu in
    arm64 | aarch64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    s390x) triplet=s390x-linux-gnu qemu=qemu-s390x ;;
    armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
    armel) triplet=arm-linux-gnueabi qemu=qemu-arm ;;
    ppc64el) triplet=powerpc64le-linux-gnu qemu=qemu-ppc64le ;;
    riscv64) triplet=riscv64-linux-gnu qemu=qemu-riscv64 ;;
    i386) triplet=i686-linux-gnu qemu="" ;;
    # qemu's default CPU for it (5KEf) drops writes to the rounding and flush bits of the FCSR.
    mips64el) triplet=mips64el-linux-gnuabi64 qemu=qemu-mips64el && export QEMU_CPU=MIPS64R2-generic ;;
    mipsel) triplet=mipsel-linux-gnu qemu=qemu-mipsel ;;
    *)
        echo "usage: $0 aarch64|s390x|armhf|armel|ppc64el|riscv64|i386|mips64el|mipsel [BUILD_DIR]" >&2
        exit 2
        ;;
esac
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${2:-$top/build-$cpu}")
cases=$top/tests/cases
sample=${NEWTON_ROOTS_CASE_SAMPLE:-1}
sysroot=/usr/$triplet
if [ -n "$qemu" ]; then
    emulator=("$qemu" -L "$sysroot")
    # Set in the emulated program's environment, not in qemu's own.
    preloading=("$qemu" -L "$sysroot" -E "LD_PRELOAD=$build/tests/libhostile_fp_shim.so")
else
    emulator=("$sysroot/lib/ld-linux.so.2" --library-path "$sysroot/lib")
    preloading=("${emulator[@]}" --preload "$build/tests/libhostile_fp_shim.so")
fi

started=$SECONDS
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$triplet.cmake" \
    -DNEWTON_ROOTS_BUILD_BENCHMARK=OFF -DNEWTON_ROOTS_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target newton-roots newton-roots-explain unit_tests hostile_fp_shim
echo "built in $((SECONDS - started)) s"

# shellcheck source=tests/checks.sh
. "$top/tests/checks.sh"
# Without a controlling terminal, as in CI: the key wait ends at once wherever this is started.
runner=("${emulator[@]}")
run_on_cpu() { env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 setsid -w "${runner[@]}" "$build/$1"; }
dialogue() { run_on_cpu newton-roots; }

echo "== unit tests on $cpu"
if "${emulator[@]}" "$build/tests/unit_tests" --gtest_brief=1 >"$work/unit.log" 2>&1; then
    pass
else
    cat "$work/unit.log" >&2
    fail "unit tests on $cpu"
fi

# shellcheck source=tests/recorded-cases.sh
. "$top/tests/recorded-cases.sh"
cases_every=$sample
on_cpu() { run_on_cpu "$1" <"$2" >"$3" 2>"$4"; }  # program, then the input and output files

echo "== recorded cases on $cpu"
recorded_cases "newton-roots case" "$cases" on_cpu newton-roots
echo "== the companion's recorded cases on $cpu"
recorded_cases "newton-roots-explain case" "$top/tests/explain_cases" on_cpu newton-roots-explain
echo "== recorded cases on $cpu from a hostile floating-point environment"
runner=("${preloading[@]}")
recorded_cases "newton-roots case" "$cases" on_cpu newton-roots
recorded_cases "newton-roots-explain case" "$top/tests/explain_cases" on_cpu newton-roots-explain
runner=("${emulator[@]}")
cases_every=1

echo "== refused input on $cpu"
before_degree='Программа демонстрирует решение алгебраического уравнения методом Ньютона
Задайте порядок уравнения: '
before_coefficients="${before_degree}Задайте коэффициенты полинома через пробел:
от a0 при X в N-ой степени до aN свободный член
a()= "
refused() {  # input, what standard output holds before the final prompt, the message
    local input=$1 prompts=$2 message=$3
    set +e
    printf '%b' "$input" | dialogue >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    printf '%s\n' "$message" >"$work/expected_err"
    printf '%sНажмите любую клавишу' "$prompts" >"$work/expected_out"
    if [ "$got" != 1 ] || ! cmp -s "$work/err" "$work/expected_err" || ! cmp -s "$work/out" "$work/expected_out"; then
        fail "refused input '$input' (status $got)"
        diff "$work/expected_err" "$work/err" >&2 || true
    else
        pass
    fi
}
refused 'abc\n' "$before_degree" 'Ошибка: порядок уравнения должен быть целым числом, а введено: "abc"'
refused '12\n' "$before_degree" 'Ошибка: порядок уравнения не может быть больше 9, а введено: "12"'
refused '' "$before_degree" 'Ошибка: ввод закончился, а порядок уравнения не задан'
# Under C.UTF-8 a typed letter shows as it is, a control byte in hex.
refused '2\n1 1,5\xd0\xb0 2\n' "$before_coefficients" \
    'Ошибка: коэффициент a1 должен быть действительным числом, а введено: "1,5а"'
refused '2\n1 1\x015 2\n' "$before_coefficients" \
    'Ошибка: коэффициент a1 должен быть действительным числом, а введено: "1\x015"'
refused '2\n1 1e39 1\n' "$before_coefficients" \
    'Ошибка: коэффициент a1 вне диапазона чисел одинарной точности, введено: "1e39"'
refused '1\n1e-50 1\n' "$before_coefficients" \
    'Ошибка: старший коэффициент a0 равен нулю, и степень многочлена ниже введённого порядка 1'
refused '3\n1 2 3' "$before_coefficients" 'Ошибка: коэффициент a3 не задан: ввод закончился'
refused '2\n1 -6 11 -6\n' "$before_coefficients" \
    'Ошибка: коэффициент a2 последний, а после него в строке введено: "-6"'

finish "Linux on $cpu" "$((SECONDS - started)) s"
