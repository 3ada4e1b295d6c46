#!/bin/sh
# A desktop for the tests that only a window manager shows: an X server of its own on a free
# display, with openbox managing it.
#   desktop-session.sh start STATE_DIR NAME WIDTHxHEIGHT
#       starts the server and the window manager, returns once both answer, and writes the
#       display (":N") to STATE_DIR/NAME.display; a session of that name left behind by an
#       interrupted run is stopped first.
#   desktop-session.sh stop STATE_DIR [NAME]
#       stops that session, or every session of STATE_DIR.
# A loaded machine may take its time: each step waits for an answer, not for a while.
set -eu
command="$1"
state="$2"
mkdir -p "$state"

stop_session() {
    pids="$state/$1.pids"
    if [ -f "$pids" ]; then
        # The window manager first: it would complain of its server going.
        for pid in $(cat "$pids"); do
            kill "$pid" 2>/dev/null || true
        done
    fi
    rm -f "$pids" "$state/$1.display" "$state/$1.number"
}

# Waits for a command to succeed: up to $1 tries, a tenth of a second apart.
wait_for() {
    tries="$1"
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            return 1
        fi
        sleep 0.1
    done
}

case "$command" in
start)
    name="$3"
    size="$4"
    stop_session "$name"
    number="$state/$name.number"
    : >"$number"
    # -displayfd: the server takes a free display and writes its number once it accepts
    # clients. The session outlives this script: its own process group, no terminal.
    setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
        3>"$number" </dev/null >"$state/$name.xvfb.log" 2>&1 &
    echo $! >"$state/$name.pids"
    if ! wait_for 1200 grep -q '[0-9]' "$number"; then
        echo "The X server for $name did not start; see $state/$name.xvfb.log" >&2
        stop_session "$name"
        exit 1
    fi
    display=":$(tr -dc '0-9' <"$number")"
    DISPLAY="$display" setsid openbox --sm-disable \
        </dev/null >"$state/$name.openbox.log" 2>&1 &
    echo "$! $(cat "$state/$name.pids")" >"$state/$name.pids"
    # The window manager announces itself on the root window once it manages the screen.
    if ! wait_for 1200 sh -c "DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK \
            | grep -q 'window id'"; then
        echo "No window manager on $display for $name; see $state/$name.openbox.log" >&2
        stop_session "$name"
        exit 1
    fi
    echo "$display" >"$state/$name.display"
    echo "$name: $size on $display"
    ;;
stop)
    if [ $# -ge 3 ]; then
        stop_session "$3"
    else
        for pids in "$state"/*.pids; do
            [ -e "$pids" ] || continue
            stop_session "$(basename "$pids" .pids)"
        done
    fi
    ;;
*)
    echo "usage: $0 start STATE_DIR NAME WIDTHxHEIGHT | stop STATE_DIR [NAME]" >&2
    exit 2
    ;;
esac
