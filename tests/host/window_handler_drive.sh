#!/bin/sh
# Drives pxavu in its window on an X display (run it under xvfb-run) through
# a collection whose first item has a handler that never ends, in four runs
# with the handler agreements in DIR/state:
#   a) the question comes up (kept as DIR/prompt_a.png); "n" runs nothing;
#   b) the question again; "y" runs the handler; Escape ends its whole group
#      within two seconds;
#   c) no question (the answer was remembered); the close box ends the
#      handler's group and the program (exit code 0);
#   d) the handler line changed: the question again (DIR/prompt_d.png).
# Says "ok: ..." for each step; any failure ends it with exit code 1.
#
#   window_handler_drive.sh PXAVU DIR
set -u
pxavu=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir" || exit 2
name=window_handler_drive
XDG_STATE_HOME="$dir/state"
export XDG_STATE_HOME
question='Run this collection'

openbox >openbox.txt 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# True once the process has ended (a zombie has).
ended() {
    ! kill -0 "$1" 2>/dev/null || grep -q ') Z ' "/proc/$1/stat" 2>/dev/null
}

title() { xdotool getwindowname "$window" 2>/dev/null; }

# wait_for WHAT COMMAND: up to 30 s for COMMAND to succeed.
wait_for() {
    for _ in $(seq 300); do
        eval "$2" && return 0
        kill -0 "$pid" 2>/dev/null || fail "pxavu ended while waiting for $1: $(cat stderr.txt)"
        sleep 0.1
    done
    fail "no $1"
}

# Starts a run and opens the first item.
open_item() {
    rm -f pids
    . "$here/window_start.sh"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    # The menu is up once the opening has passed; the pointer goes to the
    # first cell (again, should the program have put it elsewhere).
    sleep 2
    xdotool mousemove --window "$window" 60 120
    sleep 0.5
    xdotool mousemove --window "$window" 64 124 click 1
}

pids_written='[ "$(wc -w <pids 2>/dev/null)" = 2 ]'

# end_handler STEP KEYS...: presses the keys and waits (up to two seconds)
# for both processes of the handler's group to end.
end_handler() {
    step=$1
    shift
    read -r child leader <pids
    start=$(date +%s%N)
    xdotool key "$@"
    for _ in $(seq 40); do
        ended "$child" && ended "$leader" && break
        sleep 0.05
    done
    took=$((($(date +%s%N) - start) / 1000000))
    ended "$child" && ended "$leader" || fail "$step) the handler's group outlived the key ($took ms)"
    [ "$took" -le 2000 ] || fail "$step) ending the handler took $took ms"
}

# Ends the run through SIGTERM (the quit), its exit code into exit_$1.
quit() {
    kill -TERM "$pid"
    wait "$pid"
    echo $? >"exit_$1"
}

# a) The question; "n": nothing runs, nothing is remembered.
open_item
wait_for "question" 'title | grep -q "$question"'
sleep 0.5
import -window "$window" prompt_a.png
xdotool key n
wait_for "picture after the answer" '! title | grep -q "$question"'
sleep 1
[ -f pids ] && fail "a) the handler ran after Don't run"
[ -f state/pxavu/handlers-agreed ] && fail "a) Don't run was remembered"
echo "ok: a) Don't run ran nothing"
xdotool key space
quit a

# b) "y": the handler runs; Escape ends its group within two seconds.
open_item
wait_for "question" 'title | grep -q "$question"'
xdotool key y
wait_for "handler" "$pids_written"
[ -f state/pxavu/handlers-agreed ] || fail "b) Run was not remembered"
sleep 1
end_handler b Escape
echo "ok: b) Escape ended the handler's group in $took ms"
sleep 1
xdotool key space
quit b

# c) Remembered: no question; the close box ends the handler and the program.
open_item
wait_for "handler" "$pids_written"
title | grep -q "$question" && fail "c) asked again"
import -window "$window" running_c.png
end_handler c --window "$window" alt+F4
echo "ok: c) the close box ended the handler's group in $took ms"
wait "$pid"
echo $? >exit_c

# d) The handler line changed: asked again.
sed 's/forever.sh/forever.sh changed/' gallery.lst >gallery.new && mv gallery.new gallery.lst
open_item
wait_for "question" 'title | grep -q "$question"'
sleep 0.5
import -window "$window" prompt_d.png
xdotool key Escape
wait_for "picture after the answer" '! title | grep -q "$question"'
sleep 1
[ -f pids ] && fail "d) the handler ran after Don't run"
echo "ok: d) a changed handler line asked again"
xdotool key space
quit d
