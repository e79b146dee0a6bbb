#!/usr/bin/env bash
# Runs a command inside a private X desktop: Xvfb (display chosen by the server through
# -displayfd), a session bus of its own, openbox and a tray host. Each is waited for and stopped
# by its own process id.
#
#   tests/e2e/xdesktop.sh [--no-tray] [--size WxH] -- command args...
#
# The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, QS_E2E_XVFB_PID, QS_E2E_WM_PID,
# QS_E2E_TRAY_PID (empty without tray).
set -euo pipefail

tray=1
size=1280x1024
while [ $# -gt 0 ]; do
    case "$1" in
    --no-tray) tray=0; shift ;;
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--no-tray] [--size WxH] -- command..." >&2; exit 2; }

for tool in Xvfb openbox xdpyinfo dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "xdesktop: $tool is missing (install the test packages)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qs-xdesktop.XXXXXX)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/lib.sh"

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
pids+=($!)
export QS_E2E_XVFB_PID=$!
read -r -t 10 num <"$work/displayfd" || { echo "xdesktop: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$num"
wait_for 50 xdpyinfo || { echo "xdesktop: display $DISPLAY does not answer" >&2; exit 1; }

# Programs reach each other here, never on the session bus of whoever runs the tests.
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus.address" 2>"$work/dbus.log" &
pids+=($!)
wait_for 50 test -s "$work/bus.address" || { echo "xdesktop: dbus-daemon did not start" >&2; cat "$work/dbus.log" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
export QS_E2E_WM_PID=$!
wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "xdesktop: openbox did not start" >&2; exit 1; }
# openbox announces itself a moment before it handles map requests, and a window mapped in that
# moment stays unmapped for good: map throwaway windows until the window manager shows one.
wm_handles_maps() {
    local attempt i pid
    for ((attempt = 0; attempt < 20; attempt++)); do
        xmessage -title qs-wm-ready -timeout 10 ready >/dev/null 2>&1 &
        pid=$!
        for ((i = 0; i < 10; i++)); do
            if xwininfo -name qs-wm-ready 2>/dev/null | grep -q 'Map State: IsViewable'; then
                kill "$pid" 2>/dev/null
                wait "$pid" 2>/dev/null
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    return 1
}
wm_handles_maps || { echo "xdesktop: openbox does not map windows" >&2; exit 1; }

export QS_E2E_TRAY_PID=
if [ "$tray" = 1 ]; then
    command -v trayer >/dev/null || { echo "xdesktop: trayer is missing" >&2; exit 1; }
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true >"$work/trayer.log" 2>&1 &
    pids+=($!)
    export QS_E2E_TRAY_PID=$!
    # The tray selection has no command-line reader; trayer's own window shows it is up.
    wait_for 50 sh -c "xwininfo -root -tree | grep -qi trayer" ||
        { echo "xdesktop: trayer did not start" >&2; exit 1; }
fi

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$@"
