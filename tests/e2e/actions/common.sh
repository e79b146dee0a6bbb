# Shared by the action scripts: start test windows, wait for things, stop what we started.
set -euo pipefail
: "${QS_DRIVER:?}" "${QS_SINK:?}"
work=$(mktemp -d /tmp/qs-actions.XXXXXX)
started=()
finish() {
    local p
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${started[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_until TENTHS command...: true once the command succeeds.
wait_until() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# start_sink NAME: a text window titled NAME writing to $work/NAME.txt and $work/NAME.keys;
# sets SINK_ID to its window id.
start_sink() {
    local name=$1
    "$QS_SINK" "$name" "$work/$name.txt" "$work/$name.keys" &
    started+=($!)
    wait_until 100 xdotool search --name "^$name\$" || fail "window $name did not appear"
    SINK_ID=$(xdotool search --name "^$name\$" | head -1)
    wait_until 50 sh -c "xprop -id $SINK_ID _NET_FRAME_EXTENTS | grep -q ="
}

# point_at ID: focus the window and put the pointer in its middle.
point_at() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.2
}

run_action() { "$QS_DRIVER" "$@" >"$work/driver.out" 2>"$work/driver.err"; }

net_state() { xprop -id "$1" _NET_WM_STATE; }

# Outer (frame) rectangle of a window: "x y w h".
outer() {
    local l r t b
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')
    local info X Y WIDTH HEIGHT
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    WIDTH=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    echo $((X - l)) $((Y - t)) $((WIDTH + l + r)) $((HEIGHT + t + b))
}
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
