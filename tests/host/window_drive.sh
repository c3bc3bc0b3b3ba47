#!/bin/sh
# Drives pxavu in its window on an X display (run it under xvfb-run): starts
# it at scale 1 on gallery.lst in DIR, gives it mouse and key input with
# xdotool, and after each step waits until the window shows
# DIR/expect_NAME.png, keeping what it showed as DIR/window_NAME.png. Ends the
# program with SIGTERM, which reaches it as the window's quit event, and
# writes its exit code into DIR/exit_code.
#
#   window_drive.sh PXAVU DIR
set -u
pxavu=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir" || exit 2
name=window_drive
. "$here/window_start.sh"
echo "title: $(xdotool getwindowname "$window")"

# shows NAME [COMMAND]: waits (up to a minute) for the window to show
# expect_NAME.png, running COMMAND before each look.
shows() {
    for _ in $(seq 240); do
        [ $# -gt 1 ] && eval "$2"
        if import -window "$window" "window_$1.png" 2>/dev/null &&
            compare -metric AE "window_$1.png" "expect_$1.png" null: 2>/dev/null; then
            echo "shown: $1"
            return 0
        fi
        sleep 0.25
    done
    fail "the window did not show $1 (last: window_$1.png)"
}

# The pointer goes to the first cell (again, should the program have put it
# elsewhere while the menu came up).
point='xdotool mousemove --window "$window" 60 120'
shows menu "$point"
xdotool click 1
shows item
xdotool windowfocus "$window"
sleep 0.5
xdotool key space
shows back "$point"
xdotool key F4
shows help
xdotool key space
sleep 1
kill -TERM "$pid"
wait "$pid"
echo $? >exit_code
