#!/bin/sh
# The desktop sessions the desktop label's tests run on (cmake/desktop-session.sh):
#   desktopsession.sh SESSION_SCRIPT WORK_DIR
# - openbox failing its first start, as it may when several servers come up at once: the
#   session comes up all the same, with openbox started again;
# - openbox failing every start: the start fails at once, with openbox's own words;
# - a file of process ids left by a crash or a reboot: stop spares the processes that have
#   since taken those ids, and still stops a session's own.
set -u
session_script="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/bin"
real_openbox=$(command -v openbox) || { echo "openbox is not installed" >&2; exit 1; }
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The start of process $1 in clock ticks since boot; empty once it has gone.
start_of() {
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    set -- ${stat##*) }
    [ "$1" != Z ] || return 0
    shift 19
    echo "$1"
}

# An openbox that fails its first $FAKE_FAILURES starts as a window manager does that cannot
# reach its display, then is the real one.
cat >"$work/bin/openbox" <<EOF
#!/bin/sh
count=\$(cat "$work/openbox-starts" 2>/dev/null || echo 0)
count=\$((count + 1))
echo "\$count" >"$work/openbox-starts"
if [ "\$count" -le "\$FAKE_FAILURES" ]; then
    echo "Openbox-Message: Failed to open the display from the DISPLAY environment variable." >&2
    exit 1
fi
exec "$real_openbox" "\$@"
EOF
chmod +x "$work/bin/openbox"

start_session() {
    rm -f "$work/openbox-starts"
    FAKE_FAILURES="$1" PATH="$work/bin:$PATH" \
        sh "$session_script" start "$work/sessions" "$2" 800x600 >"$work/$2.out" 2>&1
}

# openbox failing once.
if start_session 1 once; then
    grep -q 'start 2 of' "$work/sessions/once.openbox.log" \
        || fail "the session came up without starting openbox again"
    display=$(cat "$work/sessions/once.display")
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' \
        || fail "no window manager on $display"
    set -- $(cut -d' ' -f1 "$work/sessions/once.pids")
    sh "$session_script" stop "$work/sessions" once
    sleep 1
    for pid in "$@"; do
        [ -z "$(start_of "$pid")" ] || fail "process $pid of the session outlived its stop"
    done
else
    fail "openbox failing its first start failed the session:"
    cat "$work/once.out" >&2
fi

# openbox failing every start.
if start_session 100 never; then
    fail "a session without a window manager came up"
    sh "$session_script" stop "$work/sessions" never
else
    grep -q 'Failed to open the display' "$work/never.out" \
        || fail "the failure does not show openbox's log: $(cat "$work/never.out")"
    [ "$(cat "$work/openbox-starts")" -gt 1 ] || fail "openbox was not started again"
    [ ! -e "$work/sessions/never.pids" ] || fail "the failed session left its process ids"
fi

# Ids left behind that now name other processes: one leading its own group but started at
# another moment, one started at the moment written but inside another's group.
setsid sleep 300 </dev/null >/dev/null 2>&1 &
leader=$!
sleep 300 &
member=$!
sleep 0.2
echo "$leader 1
$member $(start_of "$member")" >"$work/sessions/stale.pids"
sh "$session_script" stop "$work/sessions" stale
sleep 0.2
[ -n "$(start_of "$leader")" ] || fail "stop killed a group leader the file no longer names"
[ -n "$(start_of "$member")" ] || fail "stop killed a process of another's group"
kill "$leader" "$member" 2>/dev/null
[ ! -e "$work/sessions/stale.pids" ] || fail "stop left the file of process ids"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "desktop sessions: all checks passed"
