#!/bin/sh
# Runs inside xvfb-run: starts VIEWER (with its arguments, which open a
# picture) and takes screenshots of the screen into SHOT, once a second,
# until one holds COLOUR (#RRGGBB, as ImageMagick writes it) or SECONDS have
# passed. Exit 0 when it was seen; what the viewer printed is in SHOT.log.
# Usage: viewer_screenshot.sh SHOT COLOUR SECONDS VIEWER [ARGUMENT...]
shot=$1 colour=$2 seconds=$3
shift 3
"$@" >"$shot.log" 2>&1 &
viewer=$!
found=1
for _ in $(seq "$seconds"); do
    sleep 1
    import -window root "$shot" 2>>"$shot.log" || continue
    if convert "$shot" -format %c histogram:info:- 2>>"$shot.log" | grep -qi "$colour"; then
        found=0
        break
    fi
done
kill "$viewer" 2>/dev/null
wait "$viewer" 2>/dev/null
exit $found
