# Sourced by the desktop checks of the capture library, on X11 (tests/e2e/hook/capture.sh) and
# under Wine (tests/hook/win32/capture.sh), after lib.sh beside this file. Each sets first:
# scenario; work_prefix, the name of its scratch folder; notice_tenths, how long a notice may take
# in tenths of a second (Wine is slower; lib.sh's wait_in waits that long by default);
# quiet_seconds, how long a stroke that must not come is waited for.

work=$(mktemp -d "/tmp/$work_prefix.XXXXXX")
pids=()
cleanup() {
    local pid
    exec 7>&- 2>/dev/null || true
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "capture: command failed at line $LINENO" >&2' ERR

fail() { fail_showing "$scenario" 200 "$*" "$work"/*.out "$work"/*.err; }

expect_no_stroke() {
    sleep "$quiet_seconds"
    ! grep -q '^down 67' "$work/probe.out" || fail "a stroke was reported"
}

expect_stroke() { # minimum point count
    wait_in "$work/probe.out" '^stroke ' || fail "no stroke notice"
    local count
    count=$(grep -m1 '^stroke ' "$work/probe.out" | awk '{print $2}')
    [ "$count" -ge "$1" ] && [ "$count" -le 501 ] || fail "implausible point count $count"
    grep -q '^again [0-9]* same' "$work/probe.out" || fail "the second fetch differs"
}

# A drag of button $1 from ($2,$3) over $4 steps of ($5,$6) pixels, in one xdotool run; the
# button is held $7 seconds (default 0.05) before the first move.
button_drag() {
    local button=$1 x=$2 y=$3 steps=$4 dx=$5 dy=$6 rest=${7:-0.05} i moves=()
    for ((i = 1; i <= steps; i++)); do moves+=(mousemove $((x + i * dx)) $((y + i * dy)) sleep 0.01); done
    xdotool mousemove "$x" "$y" sleep 0.05 mousedown "$button" sleep "$rest" "${moves[@]}" mouseup "$button"
}

right_drag() { button_drag 3 "$@"; }
