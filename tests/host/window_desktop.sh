#!/bin/sh
# Starts pxavu as the desktop does (run it under xvfb-run on a 1366x768
# display, with a window manager): the launcher without a file, keeping the
# size of the first window it opens in DIR/first_size; the launcher at
# scale 1 until its window shows DIR/expect_menu.png; the viewer on
# DIR/picture.pi until its window shows DIR/expect_view.png, then a click,
# which ends it; its exit code goes into DIR/view_exit.
#
#   window_desktop.sh PXAVU DIR
set -u
pxavu=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir" || exit 2
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset PXAPATH

name=window_desktop
. "$here/window_manager.sh"

# start NAME ARGUMENT...: runs pxavu with the arguments as $pid and waits
# for its window, $window.
start() {
    run=$1
    shift
    "$pxavu" "$@" >"stdout-$run.txt" 2>"stderr-$run.txt" &
    pid=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^PXAVU - ' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "pxavu $* ended before its window opened: $(cat "stderr-$run.txt")"
        sleep 0.1
    done
    fail "no window appeared for pxavu $*"
}

# shows NAME: waits (up to a minute) for the window to show expect_NAME.png,
# the pointer kept on row 0 left of the buttons, where it selects nothing.
shows() {
    for _ in $(seq 240); do
        xdotool mousemove --window "$window" 320 20
        if import -window "$window" "window_$1.png" 2>/dev/null &&
            compare -metric AE "window_$1.png" "expect_$1.png" null: 2>/dev/null; then
            return 0
        fi
        sleep 0.25
    done
    fail "the window did not show $1 (last: window_$1.png)"
}

stop() {
    kill -TERM "$pid"
    wait "$pid"
    while xdotool search --name '^PXAVU - ' >/dev/null 2>&1; do sleep 0.1; done
}

start first --launcher
size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
echo "$size" >first_size
stop

start menu --launcher --scale 1
shows menu
echo "title: $(xdotool getwindowname "$window")"
stop

start view --view picture.pi --scale 1
shows view
echo "title: $(xdotool getwindowname "$window")"
xdotool click 1
wait "$pid"
echo $? >view_exit
kill "$wm"
