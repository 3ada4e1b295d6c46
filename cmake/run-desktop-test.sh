#!/bin/sh
# Runs one test on a desktop session's display (desktop-session.sh): $1 is the file the session
# wrote its display to, the rest is run-test.sh's command line.
display_file="$1"; shift
if [ ! -s "$display_file" ]; then
    echo "No desktop session: $display_file is missing" >&2
    exit 1
fi
DISPLAY="$(cat "$display_file")"
QT_QPA_PLATFORM=xcb
export DISPLAY QT_QPA_PLATFORM
unset WAYLAND_DISPLAY XAUTHORITY
exec "$(dirname "$0")/run-test.sh" "$@"
