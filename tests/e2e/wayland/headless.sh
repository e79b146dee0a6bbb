# Helpers of the desktop tests on headless Wayland compositors (sourced): the run folder each
# compositor needs, the unprivileged user a compositor that refuses root runs as, the private
# session bus, the end of a run. The caller keeps the process ids in the array "pids" and stops
# them in reverse (wl_stop_all).

# The user a compositor runs as when the tests run as root (sway refuses root).
QS_WL_USER_ID=65534

# wl_runtime_dir FOLDER: makes FOLDER the run folder (mode 0700) of whoever runs the compositor.
wl_runtime_dir() {
    mkdir -p "$1"
    chmod 700 "$1"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$QS_WL_USER_ID:$QS_WL_USER_ID" "$1"
    fi
}

# wl_as_compositor_user COMMAND... &: runs COMMAND as that user when root, else as it is. Started
# in the background, it takes the place of the subshell that runs it, so that $! is the
# compositor itself: a kill of the subshell would leave the compositor and its bar running on.
wl_as_compositor_user() {
    if [ "$(id -u)" -eq 0 ]; then
        exec setpriv --reuid="$QS_WL_USER_ID" --regid="$QS_WL_USER_ID" --clear-groups -- "$@"
    else
        exec "$@"
    fi
}

# wl_display_in FOLDER: the name of the Wayland socket in FOLDER (wayland-N), empty when none.
wl_display_in() {
    local s
    for s in "$1"/wayland-*; do
        case "$s" in *.lock) continue ;; esac
        [ -S "$s" ] && { basename "$s"; return 0; }
    done
    return 0
}

# wl_session_bus FOLDER: starts a private session bus, exports its address. Programs of the
# compositor's user may use it too (a bar's tray, started by the compositor, as that user).
wl_session_bus() {
    cat >"$1/bus.conf" <<'BUS'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="*"/></policy>
</busconfig>
BUS
    dbus-daemon --config-file="$1/bus.conf" --nofork --nopidfile --print-address=4 4>"$1/bus.address" 2>"$1/dbus.log" &
    pids+=($!)
    wait_for 50 test -s "$1/bus.address" || { echo "wayland: dbus-daemon did not start" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$1/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# wl_stop_all: stops the processes of "pids", the last started first, and waits for each.
wl_stop_all() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[$i]}" 2>/dev/null || true; done
}

# wl_run NAME LOG LINES COMMAND...: runs COMMAND inside the compositor and ends with its status;
# where it failed (a skip, 77, is no failure) the last LINES lines of the compositor's LOG follow.
wl_run() {
    local name=$1 log=$2 lines=$3 status
    shift 3
    set +e
    "$@"
    status=$?
    set -e
    if [ $status -ne 0 ] && [ $status -ne 77 ]; then
        echo "--- $name log (last lines)" >&2
        tail -"$lines" "$log" >&2
    fi
    exit $status
}
