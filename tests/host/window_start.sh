# Sourced by the window drive scripts, in DIR, with $pxavu and $name set:
# starts pxavu at scale 1 on gallery.lst (its output in stdout.txt and
# stderr.txt) as $pid, defines fail MESSAGE, and waits for its window, $window.
#
# Under the sanitizers the desktop's own libraries that SDL loads (D-Bus, the
# GL driver) leave allocations behind at exit; the leak check of the window
# host itself is made in-process by the host tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$pxavu" --scale 1 gallery.lst >stdout.txt 2>stderr.txt &
pid=$!

fail() {
    echo "$name: $*" >&2
    kill "$pid" 2>/dev/null
    exit 1
}

window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^PXAVU - ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "pxavu ended before its window opened: $(cat stderr.txt)"
    sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
