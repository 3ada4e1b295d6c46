#!/bin/sh
# Runs an entry that names rows of a Qt Test executable (test-entries.cmake) and fails unless
# every row it names ran:
#   run-entry.sh ROWS [FUNCTION=LISTED] -- COMMAND...
# ROWS is how many rows the command names, its last arguments. Qt answers a row it does not know
# with a line on standard error and success, and runs nothing named after it; so the run's
# totals must count each row, with initTestCase and cleanupTestCase. A row that skips with its
# reason has run. FUNCTION=LISTED, given to one entry of a function: the test, where the entry
# runs, has as many rows of that function as the build listed, none that no entry names.
# A check that cannot reach its verdict fails: each count is one whole number before it is
# compared, and a comparison `[` cannot make, which it answers as false, fails the entry.

# count WHAT VALUE: fails the entry unless VALUE is one whole number.
count() {
    case "$2" in
    '' | *[!0-9]*)
        echo "FAIL: $1 is not one count: $2" >&2
        exit 1
        ;;
    esac
}

named="$1"; shift
count "the rows the entry names" "$named"
whole=""
if [ "$1" != -- ]; then
    whole="$1"; shift
    count "the rows the build listed" "${whole##*=}"
fi
shift
output=$(mktemp) || exit 1
trap 'rm -rf "$output" "$output.rc" "$output.temporary"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
{ "$@" 2>&1; echo $? >"$output.rc"; } | tee "$output"
status=$(cat "$output.rc" 2>/dev/null)
[ "$status" = 0 ] || exit "${status:-1}"
if grep -q '^Unknown testdata' "$output"; then
    echo "FAIL: the entry names a row its test does not have" >&2
    exit 1
fi
# The test's own totals are its output's last: a Qt Test it starts, or one its runner starts
# before it, prints totals of its own before them.
totals='^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped, [0-9]+ blacklisted'
ran=$(awk "/$totals/ { ran = \$2 + \$4 + \$6 + \$8 } END { print ran }" "$output")
if [ -z "$ran" ]; then
    echo "FAIL: the test gave no totals" >&2
    exit 1
fi
count "the test functions and rows that ran" "$ran"
expected=$((named + 2))
if ! [ "$ran" -eq "$expected" ]; then
    echo "FAIL: $ran of the $expected test functions and rows this entry names ran" >&2
    exit 1
fi
[ -n "$whole" ] || exit 0

# The command without its rows, asked for the rows it has where it runs.
function="${whole%=*}"
listed="${whole##*=}"
count=$#
i=0
for argument; do
    i=$((i + 1))
    [ "$i" -gt $((count - named)) ] || set -- "$@" "$argument"
done
shift "$count"
# Qt Test leaves by exit() once it has listed, past the test object's temporary folders.
mkdir "$output.temporary" || exit 1
if ! TMPDIR="$output.temporary" "$@" -datatags >"$output" 2>/dev/null; then
    echo "FAIL: the test could not list its rows" >&2
    exit 1
fi
found=$(grep -c "^[^ ]* $function " "$output")
count "the rows of $function where it runs" "$found"
if ! [ "$found" -eq "$listed" ]; then
    echo "FAIL: $function has $found rows where it runs, $listed where the build listed them" >&2
    exit 1
fi
