#!/bin/sh
# The entries of a split test (cmake/test-entries.cmake, cmake/run-entry.sh), on a small Qt Test:
#   entryrows.sh CMAKE CTEST ENTRIES_SCRIPT RUNNER PROGRAM WORK_DIR
# - every entry passes when each row it names runs, a row that skips with its reason too;
# - an entry naming a row the test does not have when it runs fails, the others still pass;
# - a row that the test has only where it runs fails the entry of the function's last row;
# - a function split by rows with two rows of one tag fails the listing, by ROWS and by GROUPS;
# - an entry's count is that of the test it ran, whose totals come after another test's;
# - no listing leaves the test object's temporary folder behind (Qt Test leaves by exit()).
set -u
cmake="$1"
ctest="$2"
entries_script="$3"
runner="$4"
program="$5"
work="$6"
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Lists the program's entries into $work/$1 with the split $2 (ROWS or GROUPS) and its value.
list_entries() {
    mkdir -p "$work/$1"
    cat >"$work/$1/parameters.cmake" <<PARAMETERS
set(ENTRY_NAME entryrows)
set(ENTRY_EXCEPT "")
set(ENTRY_ROWS "")
set(ENTRY_GROUPS "")
set(ENTRY_$2 [==[$3]==])
set(ENTRY_RUNNER [==[$runner]==])
set(ENTRY_LISTING_RUNNER [==[$runner]==])
set(ENTRY_ROW_CHECK [==[$(dirname "$entries_script")/run-entry.sh]==])
set(ENTRY_HOMES [==[$work/$1/homes]==])
set(ENTRY_PROPERTIES [==[ TIMEOUT 60 ENVIRONMENT QT_QPA_PLATFORM=offscreen]==])
PARAMETERS
    echo 'include(entries.cmake)' >"$work/$1/CTestTestfile.cmake"
    "$cmake" -DPARAMETERS="$work/$1/parameters.cmake" -DEXECUTABLE="$program" \
        -DOUTPUT="$work/$1/entries.cmake" -P "$entries_script" >"$work/$1.listing" 2>&1
}

# Runs the entries of $work/$1 matching $2.
run_entries() {
    (cd "$work/$1" && "$ctest" --output-on-failure -R "$2") >"$work/$1.run" 2>&1
}

mkdir "$work/temporary"
if TMPDIR="$work/temporary" list_entries whole ROWS rows=2; then
    [ "$(grep -c '^add_test' "$work/whole/entries.cmake")" = 4 ] \
        || fail "not four entries: $(cat "$work/whole/entries.cmake")"
    TMPDIR="$work/temporary" run_entries whole . || fail "an entry failed: $(cat "$work/whole.run")"
    [ -z "$(ls -A "$work/temporary")" ] \
        || fail "temporary folders left behind: $(ls -A "$work/temporary")"
else
    fail "the listing failed: $(cat "$work/whole.listing")"
fi

if ENTRYROWS_LISTED_ONLY=1 list_entries missing ROWS rows=2; then
    run_entries missing 'entryrows_rows_2$' \
        && fail "an entry naming a row the test lacks passed: $(cat "$work/missing.run")"
    grep -q 'names a row its test does not have' "$work/missing.run" \
        || fail "no word of the missing row: $(cat "$work/missing.run")"
    run_entries missing 'entryrows_(whole|rows_1|last)$' \
        || fail "an entry of rows that are there failed: $(cat "$work/missing.run")"
else
    fail "the listing failed: $(cat "$work/missing.listing")"
fi

if list_entries extra ROWS rows=2; then
    ENTRYROWS_AT_THE_RUN=1 run_entries extra 'entryrows_rows_2$' \
        && fail "a row no entry names passed: $(cat "$work/extra.run")"
    grep -q 'rows has 4 rows where it runs, 3 where the build listed them' "$work/extra.run" \
        || fail "no word of the row no entry names: $(cat "$work/extra.run")"
    ENTRYROWS_AT_THE_RUN=1 run_entries extra 'entryrows_(whole|rows_1|last)$' \
        || fail "an entry of rows that are there failed: $(cat "$work/extra.run")"
else
    fail "the listing failed: $(cat "$work/extra.listing")"
fi

# CMake wraps its error's lines at a width, so where the words break depends on the build's path.
said() {
    tr -s ' \n' '  ' <"$2" | grep -qF "$1"
}

ENTRYROWS_TWICE=1 list_entries twice ROWS rows=2 \
    && fail "two rows of one tag passed the listing by ROWS"
said 'two rows tagged "second"' "$work/twice.listing" \
    || fail "no word of the tag twice by ROWS: $(cat "$work/twice.listing")"
ENTRYROWS_TWICE=1 list_entries grouped GROUPS 'rows=x' \
    && fail "two rows of one tag passed the listing by GROUPS"
said 'two rows tagged "second"' "$work/grouped.listing" \
    || fail "no word of the tag twice by GROUPS: $(cat "$work/grouped.listing")"

# Before the entry's test, its command runs a run of five into the same output: the entry
# counts its own test's totals, the last, whatever another's were.
cat >"$work/first.sh" <<'FIRST'
"$1" whole rows:first last
exec "$@"
FIRST
run_after_another() {
    sh "$(dirname "$entries_script")/run-entry.sh" "$1" -- "$runner" "$work/first-home" \
        sh "$work/first.sh" "$program" rows:first rows:second >"$work/first.run" 2>&1
}
run_after_another 3 \
    && fail "an entry passed with 4 of its 5 run after 5 of another: $(cat "$work/first.run")"
grep -q '4 of the 5 test functions and rows' "$work/first.run" \
    || fail "no word of the rows that did not run: $(cat "$work/first.run")"
run_after_another 2 || fail "an entry failed after another's totals: $(cat "$work/first.run")"

[ "$failures" = 0 ] && rm -rf "$work"
exit "$failures"
