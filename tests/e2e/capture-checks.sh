# Sourced by the desktop checks of the capture library, on X11 (tests/e2e/hook/capture.sh) and
# under Wine (tests/hook/win32/capture.sh), after lib.sh beside this file. Each sets first:
# scenario; work_prefix, the name of its scratch folder; notice_tenths, how long a notice may take
# in tenths of a second (Wine is slower); quiet_seconds, how long a stroke that must not come is
# waited for.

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

fail() {
    echo "FAIL ($scenario): $*" >&2
    local f
    for f in "$work"/*.out "$work"/*.err; do
        [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; cut -c1-200 "$f" >&2; }
    done
    exit 1
}

expect_no_stroke() {
    sleep "$quiet_seconds"
    ! grep -q '^down 67' "$work/probe.out" || fail "a stroke was reported"
}

expect_stroke() { # minimum point count
    wait_in "$work/probe.out" '^stroke ' 1 "$notice_tenths" || fail "no stroke notice"
    local count
    count=$(grep -m1 '^stroke ' "$work/probe.out" | awk '{print $2}')
    [ "$count" -ge "$1" ] && [ "$count" -le 501 ] || fail "implausible point count $count"
    grep -q '^again [0-9]* same' "$work/probe.out" || fail "the second fetch differs"
}
