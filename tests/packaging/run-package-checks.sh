#!/usr/bin/env bash
# The program as a user gets it:
#   - configured and built with neither GoogleTest nor Google Benchmark: the program builds, and
#     the README's test command fails, saying why;
#   - cmake --install into a temporary prefix: the program, its manual pages (which render without
#     a warning, the English ones in ASCII too, as in the C locale), the README and the LICENSE, the
#     docs the README links to, and the browser edition when given;
#   - the source package: made by dpkg-buildpackage -S in a clone with build folders in it, as the
#     README's quick start and CI leave them: none of theirs in it, every tracked file in it, and
#     lintian --pedantic saying nothing;
#   - the .deb: made by dpkg-buildpackage from a clean clone of the commit checked out (its test
#     suite run once, by dh_auto_test), its description and changelog naming the companion, made
#     again from a clone elsewhere with the same bytes, lintian --pedantic saying nothing,
#     installed with dpkg, the autopkgtest (debian/tests/) passed by the installed programs, every
#     recorded case answered byte for byte, its manual pages found by man and shown without a
#     warning in the C locale and in UTF-8, the README's links resolving in it, then removed; made
#     under nocheck, it builds no test program;
#   - the Windows zip: built, unpacked, its texts CR LF (the README UTF-8 with a byte order mark),
#     its .exe answering recorded cases under Wine, and given the page (NEWTON_ROOTS_WEB_PAGE, made
#     by the web build) carrying it with the notices of what it inlines.
# Needs root (dpkg -i), git, lintian, man-db, groff, dpkg-dev, debhelper and the Build-Depends of
# debian/control, g++-mingw-w64-i686, wine, wine32, unzip.
# The zip is made from the Windows build NEWTON_ROOTS_WINDOWS_BUILD where given (the Wine check's,
# whose programs are built already: the install takes the programs only), else from one of its own
# without the tests.
#   [NEWTON_ROOTS_WEB_PAGE=build-web/newton-roots.html] [NEWTON_ROOTS_WINDOWS_BUILD=build-win] \
#       tests/packaging/run-package-checks.sh
set -euo pipefail
web_page=${NEWTON_ROOTS_WEB_PAGE:+$(realpath "$NEWTON_ROOTS_WEB_PAGE")}
build_win=${NEWTON_ROOTS_WINDOWS_BUILD:+$(realpath "$NEWTON_ROOTS_WINDOWS_BUILD")}
jobs=$(nproc)
top=$(cd "$(dirname "$0")/../.." && pwd)
cases=$top/tests/cases
version=$(sed -n 's/^project(newton-roots VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
# shellcheck source=tests/checks.sh
. "$top/tests/checks.sh"
installed=""
before_exit() { [ -z "$installed" ] || dpkg -r newton-roots >/dev/null || true; }

# A recorded case through a Linux program without a terminal: standard output and status as
# recorded, nothing on standard error.
linux_case() {  # program, case name, expected status
    local status=0
    LC_ALL=C.UTF-8 setsid -w "$1" <"$cases/$2.in" >"$work/out" 2>"$work/err" || status=$?
    cmp -s "$work/out" "$cases/$2.out" && [ ! -s "$work/err" ] && [ "$status" = "$3" ]
}
# shellcheck source=tests/recorded-cases.sh
. "$top/tests/recorded-cases.sh"
without_terminal() { LC_ALL=C.UTF-8 setsid -w "$1" <"$2" >"$3" 2>"$4"; }  # program, input and output files
each_case() { recorded_cases "case through $1:" "$cases" without_terminal "$1"; }  # program: every recorded case
renders_clean() {  # manual page, groff's device (utf8, ascii): no warning from groff or man
    [ -z "$(groff -man -ww -z -K utf8 -T "$2" "$1" 2>&1)" ] || return 1
    if [ "$2" = ascii ]; then
        [ -z "$(LC_ALL=C man --warnings -l "$1" 2>&1 >/dev/null)" ]
    else
        [ -z "$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)" ]
    fi
}

echo "== built with neither GoogleTest nor Google Benchmark"
build=$top/build-package
rm -rf "$build"
cmake -S "$top" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DNEWTON_ROOTS_WEB_PAGE="$web_page" >"$work/configure.log"
check "configure names the missing packages in one line" \
    test "$(grep -c 'libgtest-dev libbenchmark-dev' "$work/configure.log")" = 1
cmake --build "$build" -j "$jobs" >/dev/null
check "the program builds" test -x "$build/newton-roots"
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error >"$work/ctest.log" 2>&1 || status=$?
check "the README's test command fails and says why" \
    test "$status" != 0 -a "$(grep -c 'GoogleTest was not found' "$work/ctest.log")" -ge 1
companion=""
[ -x "$build/newton-roots-explain" ] && companion=newton-roots-explain

echo "== cmake --install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in newton-roots $companion; do
    check "$program installed" test -x "$prefix/bin/$program"
    for page in "$prefix/share/man/man1/$program.1" "$prefix/share/man/ru/man1/$program.1"; do
        check "$page installed" test -f "$page"
        check "$page renders without a warning" renders_clean "$page" utf8
        check "$page carries the version" grep -q "^\.TH .*\"newton-roots $version\"" "$page"
    done
done
for program in newton-roots $companion; do
    page=$prefix/share/man/man1/$program.1
    check "$page renders without a warning in ASCII" renders_clean "$page" ascii
    check "$page shows no Cyrillic in ASCII" sh -c "! LC_ALL=C man -l '$page' 2>/dev/null | LC_ALL=C grep -q -P '[^\\x00-\\x7f]'"
done
check "the Russian page is UTF-8" iconv -f UTF-8 -t UTF-8 "$prefix/share/man/ru/man1/newton-roots.1" -o /dev/null
for doc in README.md LICENSE; do
    check "$doc installed" cmp -s "$top/$doc" "$prefix/share/doc/newton-roots/$doc"
done
check "the docs the README links to are installed beside it" \
    "$top/tests/docs/check-doc-links.py" "$prefix/share/doc/newton-roots" >/dev/null
check "the installed program answers case x2_minus_3x_plus_2" linux_case "$prefix/bin/newton-roots" x2_minus_3x_plus_2 0
if [ -n "$web_page" ]; then
    check "the install carries the page" cmp -s "$web_page" "$prefix/share/newton-roots/newton-roots.html"
    check "the install carries the notices of what the page inlines" \
        grep -q 'xterm.js' "$prefix/share/newton-roots/THIRD-PARTY-NOTICES.txt"
fi

echo "== the source package, by dpkg-buildpackage -S beside build folders"
source=$work/source/newton-roots
git clone -q "$top" "$source"
# What the quick start, CI and dh leave in the tree: a configured build folder with a program in it.
for folder in build build-soft build-asan build-win build-web build-aarch64 obj-x86_64-linux-gnu; do
    mkdir -p "$source/$folder"
    cp "$build/CMakeCache.txt" "$build/newton-roots" "$source/$folder/"
done
check "dpkg-buildpackage -S makes the source package" \
    sh -c "cd '$source' && dpkg-buildpackage -us -uc -S >'$work/source/build.log' 2>&1"
tar -tf "$work/source/newton-roots_$version.tar.xz" | sed -n 's|^newton-roots/||p' | grep -v '/$' | LC_ALL=C sort \
    >"$work/source/packed"
# dpkg's own ignores leave out the .gitignore files, as Debian's source packages do.
(cd "$top" && git ls-files | grep -v -e '^\.gitignore$' -e '/\.gitignore$' | LC_ALL=C sort) >"$work/source/tracked"
missing=$(LC_ALL=C comm -23 "$work/source/tracked" "$work/source/packed")
check "the source package holds every tracked file${missing:+ (not: $missing)}" test -z "$missing"
check "the source package holds no build folder" \
    sh -c "! grep -q -E '^(build|build-[^/]*|obj-[^/]*)/' '$work/source/packed'"
lintian --pedantic "$work/source/newton-roots_${version}_source.changes" >"$work/source/lintian.log" 2>/dev/null || true
echo "lintian --pedantic on the source package says:"
cat "$work/source/lintian.log"
check "lintian --pedantic has nothing to say of the source package" test ! -s "$work/source/lintian.log"

echo "== the .deb, by dpkg-buildpackage from a clean clone"
# Each build in a clone of its own at a path of its own: the bytes depend on neither.
deb_build() {  # folder, DEB_BUILD_OPTIONS
    mkdir -p "$1"
    git clone -q "$top" "$1/newton-roots"
    (cd "$1/newton-roots" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="$2" dpkg-buildpackage -us -uc -b \
        >"$1/build.log" 2>&1) || { tail -40 "$1/build.log" >&2; return 1; }
}
deb_name=newton-roots_${version}_$(dpkg --print-architecture).deb
check "dpkg-buildpackage makes $deb_name, its tests passing" deb_build "$work/deb-one" "parallel=$jobs"
deb=$work/deb-one/$deb_name
check "the .deb's version is the project's" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "the .deb's description names the companion" sh -c "dpkg-deb -f '$deb' Description | grep -q newton-roots-explain"
check "the .deb's description names nothing it does not hold (the zip, the browser edition)" \
    sh -c "! dpkg-deb -f '$deb' Description | grep -q -i -e zip -e browser -e html"
check "the .deb has no page" sh -c "! dpkg-deb -c '$deb' | grep -q newton-roots.html"
dpkg-deb -x "$deb" "$work/deb"
check "the .deb's changelog names the companion" \
    sh -c "gzip -dc '$work/deb/usr/share/doc/newton-roots/changelog.gz' | grep -q newton-roots-explain"
check "the .deb has the licence in its copyright file only" \
    test ! -e "$work/deb/usr/share/doc/newton-roots/LICENSE"
check "the README's links, and those of the docs it links to, resolve in the .deb" \
    "$top/tests/docs/check-doc-links.py" "$work/deb/usr/share/doc/newton-roots" >/dev/null
check "the manual page's docs/verdict.md is in the .deb" \
    sh -c "gzip -dc '$work/deb/usr/share/man/man1/newton-roots.1.gz' | grep -q '^\.IR /usr/share/doc/newton-roots/docs/verdict\.md' &&
        test -f '$work/deb/usr/share/doc/newton-roots/docs/verdict.md'"
check "the benchmark is not built for the .deb" \
    test -z "$(find "$work/deb-one/newton-roots" -name root_extraction_bench -type f)"
check "dpkg-buildpackage makes it again elsewhere (its tests neither built nor run)" \
    deb_build "$work/deb-two/elsewhere" "nocheck parallel=$jobs"
check "under nocheck no test program is built" test -z "$(find "$work/deb-two/elsewhere/newton-roots" \
    -type f \( -name unit_tests -o -name program_tests -o -name solve_many -o -name make_soft_extended_golden \))"
if cmp "$deb" "$work/deb-two/elsewhere/$deb_name"; then pass; else
    fail "two builds of the .deb differ"
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$work/deb-two/elsewhere/$deb_name") >&2 || true
fi
echo "lintian --pedantic says:"
lintian --pedantic "$work/deb-one/newton-roots_${version}_$(dpkg --print-architecture).changes" >"$work/lintian.log" \
    2>"$work/lintian.err" || true
cat "$work/lintian.log"
check "lintian --pedantic has nothing to say" test ! -s "$work/lintian.log"
if [ "$(id -u)" != 0 ]; then
    fail "dpkg -i needs root"
else
    dpkg -i "$deb" >/dev/null
    installed=yes
    # The autopkgtest's tests, as autopkgtest runs them: in the source tree, on the installed package.
    for test in $(sed -n 's/^Tests: *//p' "$work/deb-one/newton-roots/debian/tests/control" | tr ',' ' '); do
        mkdir -p "$work/autopkgtest/$test"
        check "the autopkgtest $test passes on the installed package" sh -c \
            "cd '$work/deb-one/newton-roots' && AUTOPKGTEST_TMP='$work/autopkgtest/$test' debian/tests/$test >/dev/null"
    done
    each_case /usr/bin/newton-roots
    for program in newton-roots $companion; do
        check "man -w finds $program" test "$(man -w "$program")" = "/usr/share/man/man1/$program.1.gz"
        check "man -w finds the Russian $program" \
            test "$(LC_ALL=C.UTF-8 man -L ru -w "$program")" = "/usr/share/man/ru/man1/$program.1.gz"
        check "the installed $program page renders without a warning" \
            sh -c "[ -z \"\$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -Tutf8 -Z $program 2>&1 >/dev/null)\" ]"
        check "the installed $program page renders without a warning in the C locale" \
            sh -c "[ -z \"\$(LC_ALL=C man --warnings $program 2>&1 >/dev/null)\" ]"
        check "the installed Russian $program page renders without a warning" \
            sh -c "[ -z \"\$(LC_ALL=C.UTF-8 man --warnings -L ru $program 2>&1 >/dev/null)\" ]"
    done
    dpkg -r newton-roots >/dev/null
    installed=""
    check "dpkg -r removes the program" test ! -e /usr/bin/newton-roots
    check "dpkg -r removes the manual page" test ! -e /usr/share/man/man1/newton-roots.1.gz
fi

echo "== the Windows zip"
without_tests=()
if [ -z "$build_win" ]; then
    build_win=$top/build-package-win
    without_tests=(-DNEWTON_ROOTS_BUILD_TESTS=OFF)
fi
cmake -S "$top" -B "$build_win" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" \
    "${without_tests[@]}" -DNEWTON_ROOTS_WEB_PAGE="$web_page" >/dev/null
cmake --build "$build_win" -j "$jobs" >/dev/null
rm -f "$build_win"/newton-roots-*.zip
(cd "$build_win" && cpack -G ZIP >/dev/null)
zip=$build_win/newton-roots-$version-win32.zip
check "$(basename "$zip") built" test -f "$zip"
unzip -q "$zip" -d "$work/zip"
unpacked=$work/zip/newton-roots-$version-win32
expected=$(printf '%s\n' LICENSE.txt README.txt newton-roots.exe ${companion:+$companion.exe} \
    ${web_page:+newton-roots.html THIRD-PARTY-NOTICES.txt} | LC_ALL=C sort | xargs)
check "the zip holds $expected" test "$(cd "$unpacked" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs)" = "$expected"
crlf_only() { perl -ne 'BEGIN { $bad = 0 } $bad = 1 if /(?<!\r)\n\z/; END { exit $bad }' "$1"; }
for text in README.txt LICENSE.txt ${web_page:+THIRD-PARTY-NOTICES.txt}; do
    check "$text has CR LF line ends" crlf_only "$unpacked/$text"
done
if [ -n "$web_page" ]; then
    check "the zip's page is the page" cmp -s "$web_page" "$unpacked/newton-roots.html"
fi
check "README.txt begins with a byte order mark" test "$(head -c 3 "$unpacked/README.txt" | od -An -tx1 | xargs)" = "ef bb bf"
check "README.txt is UTF-8" iconv -f UTF-8 -t UTF-8 "$unpacked/README.txt" -o /dev/null

export WINEPREFIX=$build_win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$top/tests/program/make_test_locales.sh" "$build_win/locales"
export LOCPATH=$build_win/locales
[ -d "$WINEPREFIX" ] || wine wineboot --init >/dev/null 2>&1
# What the Windows program writes for a text recorded in UTF-8: code page 866, CR LF line ends.
windows_case() {  # case name, expected status
    local status attempt
    for attempt in 1 2; do
        status=0
        (cd "$unpacked" && LANG=ru_RU.UTF-8 wine newton-roots.exe) <"$cases/$1.in" >"$work/out" 2>"$work/err" ||
            status=$?
        # Nothing at all on standard output is Wine failing to start the program, not the program.
        [ -s "$work/out" ] && break
        echo "case $1: Wine started nothing (status $status), once more (attempt $attempt)" >&2
    done
    iconv -f UTF-8 -t CP866 "$cases/$1.out" | perl -pe 's/\n/\r\n/g' >"$work/expected"
    cmp -s "$work/out" "$work/expected" && [ ! -s "$work/err" ] && [ "$status" = "$2" ]
}
# A confirmed report and a marked one.
for entry in x2_minus_3x_plus_2:0 x4_minus_1_step_cap_on_the_diagonal:2; do
    check "case ${entry%:*} through the zip's newton-roots.exe" windows_case "${entry%:*}" "${entry#*:}"
done

finish Packages
