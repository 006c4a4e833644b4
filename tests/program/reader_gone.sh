#!/usr/bin/env bash
# A reader that has gone, as `newton-roots | head -1` may leave the program: the pipe's reader
# closes it before the program writes its first byte, and the program ends with status 3, saying
# nothing on standard error and writing no picture. (Other failed writes, and their message, are
# program/dialogue_test.cpp's.)
#   tests/program/reader_gone.sh PROGRAM COMPANION CASES_FOLDER
set -uo pipefail
program=$1
companion=$2
cases=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# The reader closes its end and then leaves a mark; the program starts only once the mark is
# there, so that its first write always meets a pipe with no reader.
gone_reader_run() {  # label, command...
    local label=$1
    shift
    rm -f "$work/gone" "$work/err"
    { while [ ! -e "$work/gone" ]; do sleep 0.01; done; "$@" <"$cases/x2_minus_3x_plus_2.in" 2>"$work/err"; } |
        { exec 0<&-; : >"$work/gone"; }
    local statuses=("${PIPESTATUS[@]}")
    [ "${statuses[0]}" = 3 ] || fail "$label: status ${statuses[0]}, expected 3"
    [ ! -s "$work/err" ] || fail "$label: standard error says: $(cat "$work/err")"
}

gone_reader_run "newton-roots" "$program"
gone_reader_run "the companion" "$companion"
gone_reader_run "the companion with a picture" "$companion" --picture="$work/basins.png" --picture-size=160x200
[ ! -e "$work/basins.png" ] || fail "the companion wrote its picture for a reader that had gone"
# Nothing left behind in the picture's folder either (a half-made replacement).
[ -z "$(find "$work" -name 'basins*')" ] || fail "the companion left $(find "$work" -name 'basins*')"

[ "$failures" = 0 ]
