#!/bin/sh
# Runs inside xvfb-run: opens PICTURE in eog and takes screenshots of the
# screen into SHOT, once a second, until one holds COLOUR (#RRGGBB, as
# ImageMagick writes it) or SECONDS have passed. Exit 0 when it was seen.
# Usage: eog_screenshot.sh PICTURE SHOT COLOUR SECONDS
picture=$1 shot=$2 colour=$3 seconds=$4
eog --new-instance "$picture" >"$shot.log" 2>&1 &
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
