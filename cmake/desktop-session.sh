#!/bin/sh
# A desktop for the tests that only a window manager shows: an X server of its own on a free
# display, with openbox managing it.
#   desktop-session.sh start STATE_DIR NAME WIDTHxHEIGHT
#       starts the server and the window manager, returns once both answer, and writes the
#       display (":N") to STATE_DIR/NAME.display; a session of that name left behind by an
#       interrupted run is stopped first.
#   desktop-session.sh stop STATE_DIR [NAME]
#       stops that session, or every session of STATE_DIR.
# A loaded machine may take its time: each step waits for an answer, not for a while. A step
# whose process has gone does not wait at all: openbox is started again (its first connection
# to a server that has only just come up can fail), anything else fails at once with its log.
set -eu
command="$1"
state="$2"
mkdir -p "$state"
# Starts of the window manager before the session is given up.
wm_attempts=3

# Reads /proc/PID/stat into p_state, p_group and p_start (the process' start in clock ticks
# since boot); fails when no such process exists. The fields are counted after the command
# name's closing parenthesis, as the name itself may hold spaces.
read_process() {
    p_stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    set -- ${p_stat##*) }
    p_state="$1"
    p_group="$3"
    shift 19
    p_start="$1"
}

running() {
    read_process "$1" && [ "$p_state" != Z ]
}

# The line of STATE_DIR/NAME.pids for a process just started in a session of its own.
pid_line() {
    read_process "$1" || p_start=gone
    echo "$1 $p_start"
}

stop_session() {
    pids="$state/$1.pids"
    if [ -f "$pids" ]; then
        # The window manager first: it would complain of its server going. A file left by a
        # crash or a reboot may name ids that now belong to someone else's process: only the
        # process still started at the same moment and still leading its own group is ours,
        # and with it goes its group.
        while read -r pid start; do
            if read_process "$pid" && [ "$p_start" = "$start" ] && [ "$p_group" = "$pid" ]; then
                kill -TERM "-$pid" 2>/dev/null || true
            fi
        done <"$pids"
    fi
    rm -f "$pids" "$state/$1.display" "$state/$1.number"
}

# Fails with the logs of a session that did not come up.
give_up() {
    echo "$1" >&2
    shift
    for log in "$@"; do
        echo "$log:" >&2
        sed 's/^/    /' "$log" >&2 || true
    done
    stop_session "$name"
    exit 1
}

# Waits for the X server to write its display number: up to 1200 tries a tenth of a second
# apart, as long as the server runs.
wait_for_server() {
    tries=1200
    until grep -q '[0-9]' "$number"; do
        running "$xvfb" || return 1
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Waits for the window manager to announce itself on the root window, which it does once it
# manages the screen: 0 when it has, 1 when it has exited, 2 when it is still silent after
# 1200 tries a tenth of a second apart.
wait_for_window_manager() {
    tries=1200
    while :; do
        if DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null \
                | grep -q 'window id'; then
            running "$wm" && return 0
            return 1
        fi
        running "$wm" || return 1
        running "$xvfb" || return 2
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 2
        sleep 0.1
    done
}

case "$command" in
start)
    name="$3"
    size="$4"
    stop_session "$name"
    number="$state/$name.number"
    xvfb_log="$state/$name.xvfb.log"
    wm_log="$state/$name.openbox.log"
    : >"$number"
    : >"$wm_log"
    # -displayfd: the server takes a free display and writes its number once it accepts
    # clients. The session outlives this script: each process leads a session and process
    # group of its own, with no terminal.
    setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
        3>"$number" </dev/null >"$xvfb_log" 2>&1 &
    xvfb=$!
    pid_line "$xvfb" >"$state/$name.pids"
    if ! wait_for_server; then
        give_up "The X server for $name did not start" "$xvfb_log"
    fi
    display=":$(tr -dc '0-9' <"$number")"
    attempt=1
    while :; do
        echo "-- openbox, start $attempt of $wm_attempts" >>"$wm_log"
        DISPLAY="$display" setsid openbox --sm-disable </dev/null >>"$wm_log" 2>&1 &
        wm=$!
        echo "$(pid_line "$wm")
$(pid_line "$xvfb")" >"$state/$name.pids"
        status=0
        wait_for_window_manager || status=$?
        [ "$status" -ne 0 ] || break
        if [ "$status" -eq 2 ] || [ "$attempt" -ge "$wm_attempts" ]; then
            give_up "No window manager on $display for $name" "$wm_log" "$xvfb_log"
        fi
        attempt=$((attempt + 1))
    done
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
