#!/bin/sh
# Drives pxavu in its window on an X display (run it under xvfb-run) into an
# I/O-error stop: starts it at scale 1 on gallery.lst in DIR, which has no
# help file, and presses F4 for the help. Once the stop's lines are on
# standard error, checks that the window is still up a second later, keeps
# what it shows as DIR/window_stop.png, presses a key and writes the exit
# code into DIR/exit_code.
#
#   window_stop_drive.sh PXAVU DIR
set -u
pxavu=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir" || exit 2
name=window_stop_drive
. "$here/window_start.sh"

# The key goes to the key buffer and opens the help once the menu is up; it
# is pressed again only should it have been lost before the window had the
# focus (a key after the stop would end it).
stopped=""
for try in $(seq 240); do
    if [ $((try % 40)) -eq 1 ]; then
        xdotool windowfocus "$window" 2>/dev/null
        sleep 0.5
        xdotool key F4
    fi
    sleep 0.25
    grep -q 'Runtime error' stderr.txt && stopped=yes && break
    kill -0 "$pid" 2>/dev/null || fail "pxavu ended without the stop: $(cat stderr.txt)"
done
[ -n "$stopped" ] || fail "no I/O-error stop came"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the window closed without waiting for the user"
xdotool search --name '^PXAVU - ' >/dev/null 2>&1 || fail "the window is gone"
echo "title: $(xdotool getwindowname "$window")"
import -window "$window" window_stop.png 2>/dev/null
xdotool windowfocus "$window" 2>/dev/null
xdotool key space
wait "$pid"
echo $? >exit_code
