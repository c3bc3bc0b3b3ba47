# Sourced by the window drive scripts that need a window manager (for
# fullscreen and the desktop's usable area), in DIR, with $name set: defines
# fail MESSAGE, which ends $pid (once set) and the window manager, and starts
# openbox as $wm, waiting until it runs.
pid=""
fail() {
    echo "$name: $*" >&2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    kill "$wm" 2>/dev/null
    exit 1
}

openbox >openbox.txt 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
