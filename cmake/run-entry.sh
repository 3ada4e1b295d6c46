#!/bin/sh
# Runs an entry that names rows of a Qt Test executable (test-entries.cmake) and fails unless
# every row it names ran: $1 is the count the run's totals must reach (the rows, with
# initTestCase and cleanupTestCase), the rest is the entry's command. Qt answers a row it does
# not know with a line on standard error and success, and runs nothing named after it. A row
# that skips with its reason has run.
expected="$1"; shift
output=$(mktemp) || exit 1
trap 'rm -f "$output" "$output.rc"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
{ "$@" 2>&1; echo $? >"$output.rc"; } | tee "$output"
status=$(cat "$output.rc" 2>/dev/null)
[ "$status" = 0 ] || exit "${status:-1}"
if grep -q '^Unknown testdata' "$output"; then
    echo "FAIL: the entry names a row its test does not have" >&2
    exit 1
fi
number='\([0-9]*\)'
totals="^Totals: $number passed, $number failed, $number skipped, $number blacklisted.*"
totals=$(sed -n "s/$totals/\\1 \\2 \\3 \\4/p" "$output")
if [ -z "$totals" ]; then
    echo "FAIL: the test gave no totals" >&2
    exit 1
fi
set -- $totals
ran=$(($1 + $2 + $3 + $4))
if [ "$ran" -ne "$expected" ]; then
    echo "FAIL: $ran of the $expected test functions and rows this entry names ran" >&2
    exit 1
fi
