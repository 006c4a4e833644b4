#!/bin/sh
# Builds the locales that the locale tests name into a folder of their own (LOCPATH points at it),
# so that the tests need no locale installed on the system.
set -eu
dir=$1
mkdir -p "$dir"
make_locale() {
    # localedef exits 1 for warnings about the locale sources; the built locale is what counts.
    localedef -c -i "$1" -f "$2" "$dir/$3" >/dev/null 2>&1 || true
    [ -e "$dir/$3/LC_CTYPE" ] || { echo "localedef could not build $3" >&2; exit 1; }
}
# Side by side: every program test waits for these.
jobs=""
for locale in ru_RU:UTF-8 ru_RU:KOI8-R ru_RU:CP1251 en_US:ISO-8859-1 en_US:UTF-8; do
    make_locale "${locale%:*}" "${locale#*:}" "${locale%:*}.${locale#*:}" &
    jobs="$jobs $!"
done
status=0
for job in $jobs; do
    wait "$job" || status=1
done
exit $status
