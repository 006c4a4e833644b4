# shellcheck shell=bash disable=SC2154
# The recorded cases through a program, for the checks of the other builds (Wine, the other CPUs,
# the browser edition, the packages). Sourced, not run: the caller defines pass and fail (each
# called once per case) and a scratch folder $work, as tests/checks.sh does.
#
#   recorded_cases WHAT FOLDER RUN...
#
# runs every case NAME listed in FOLDER/cases.tsv as `RUN... NAME.in OUT ERR` (the command reads the
# input file and writes the program's standard output and standard error to the files OUT and
# ERR, and returns its exit status), and passes it where standard output is the recorded NAME.out,
# standard error is empty and the status is the recorded one. Set beforehand, where wanted:
#   cases_expected  a command turning the recorded output (standard input) into the bytes expected
#                   (standard output), for a program that writes another encoding; default cat
#   cases_every     run only every cases_every-th case; default 1, all of them

recorded_cases() {
    local what=$1 folder=$2
    shift 2
    local name status got line=0
    while IFS=$'\t' read -r name status _; do
        [ "$name" = case ] && continue
        line=$((line + 1))
        [ $((line % ${cases_every:-1})) -eq 0 ] || continue
        set +e
        "$@" "$folder/$name.in" "$work/out" "$work/err"
        got=$?
        set -e
        ${cases_expected:-cat} <"$folder/$name.out" >"$work/expected"
        if ! cmp -s "$work/out" "$work/expected"; then
            fail "$what $name: standard output differs"
            cmp "$work/expected" "$work/out" >&2 || true
            diff "$work/expected" "$work/out" 2>&1 | head -n 40 >&2 || true
        elif [ -s "$work/err" ] || [ "$got" != "$status" ]; then
            fail "$what $name: exit status $got (expected $status) or standard error not empty"
            head -c 2000 "$work/err" >&2
        else
            pass
        fi
    done <"$folder/cases.tsv"
}
