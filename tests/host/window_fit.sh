#!/bin/sh
# Runs pxavu on gallery.lst in DIR on an X display of 1920x1080 (run it under
# xvfb-run), with a window manager that does fullscreen: first fullscreen, keeping a shot of the whole display as
# DIR/full.png once the menu stands still, then pressing F12 and keeping
# DIR/notice.png at once and DIR/after.png three seconds later; then in a
# window asked for at --scale 16, writing the window's size into
# DIR/scaled_size. Exit codes of both runs go into DIR/exit_codes.
#
#   window_fit.sh PXAVU DIR
set -u
pxavu=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$dir" || exit 2
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

name=window_fit
. "$here/window_manager.sh"

find_window() {
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^PXAVU - ' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "pxavu ended before its window opened: $(cat stderr.txt)"
        sleep 0.1
    done
    fail "no window appeared"
}

# still NAME: waits until two shots of the display in a row are the same and
# not all black, and keeps the last as NAME.png.
still() {
    import -window root "$1.png" 2>/dev/null
    for _ in $(seq 240); do
        sleep 0.25
        import -window root "$1-next.png" 2>/dev/null || continue
        if compare -metric AE "$1.png" "$1-next.png" null: 2>/dev/null &&
            [ "$(convert "$1.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ]; then
            rm -f "$1-next.png"
            return 0
        fi
        mv "$1-next.png" "$1.png"
    done
    fail "the display did not settle for $1"
}

"$pxavu" --fullscreen gallery.lst >stdout.txt 2>stderr.txt &
pid=$!
find_window
# The pointer on row 0 left of the buttons: no cell is highlighted.
xdotool mousemove 960 54
still full
xdotool windowfocus "$window"
xdotool key F12
# The notice shows for two seconds: the first shot that differs from full.png.
for _ in $(seq 10); do
    import -window root notice.png 2>/dev/null
    compare -metric AE full.png notice.png null: 2>/dev/null || break
    sleep 0.1
done
sleep 3
still after
kill -TERM "$pid"
wait "$pid"
echo $? >exit_codes

"$pxavu" --scale 16 gallery.lst >stdout-scaled.txt 2>stderr-scaled.txt &
pid=$!
find_window
sleep 0.5
xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p' >scaled_size
kill -TERM "$pid"
wait "$pid"
echo $? >>exit_codes
kill "$wm"
