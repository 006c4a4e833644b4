# shellcheck shell=bash
# What the check scripts of the other builds share (Wine, the other CPUs, the packages). Sourced,
# not run, after `set -euo pipefail`:
#   - a scratch folder $work, removed at exit after before_exit, which a script may define again
#     for what else it leaves behind;
#   - pass and fail, which count the checks (fail names the one that failed on standard error),
#     and check LABEL COMMAND..., which passes where the command succeeds;
#   - finish WHAT [MORE], last: the counts in one line, and the script's status.
work=$(mktemp -d)
before_exit() { :; }
trap 'before_exit; rm -rf "$work"' EXIT
failures=0
passed=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { passed=$((passed + 1)); }
check() {
    local label=$1
    shift
    if "$@"; then pass; else fail "$label"; fi
}
finish() {
    echo "$1: $passed passed, $failures failed${2:+, $2}"
    [ "$failures" -eq 0 ]
}
