#!/usr/bin/env bash
# Runs a command inside a private headless sway (one 1280x800 output, no Xwayland, no bar), with
# a session bus of its own. sway refuses root: as root it runs as an unprivileged user in a run
# folder of that user's, and the command (as root) reaches it through the sockets there.
#
#   tests/e2e/sway/swaydesktop.sh -- command args...
#
# The command sees WAYLAND_DISPLAY, SWAYSOCK, XDG_RUNTIME_DIR, XDG_SESSION_TYPE=wayland,
# DBUS_SESSION_BUS_ADDRESS, XDG_CONFIG_HOME (a folder of the test's) and QS_E2E_SWAY_PID; DISPLAY
# is unset. QS_SWAY_USER_CONFIG, when set, is added to sway's config as a user's own lines.
set -euo pipefail
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 -- command..." >&2; exit 2; }
# Without sway there is nothing to test on: a skip, said (the test command installs it).
command -v sway >/dev/null || { echo "swaydesktop: sway is not installed: skipped" >&2; exit 77; }
for tool in swaymsg dbus-daemon setpriv; do
    command -v "$tool" >/dev/null || { echo "swaydesktop: $tool is missing (install the test packages)" >&2; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
. "$here/../wayland/headless.sh"

work=$(mktemp -d /tmp/qs-swaydesktop.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    wl_stop_all
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run
wl_runtime_dir "$XDG_RUNTIME_DIR"
cat >"$work/config" <<'CONF'
output HEADLESS-1 resolution 1280x800 position 0 0
xwayland disable
focus_follows_mouse yes
default_border pixel 2
bar {
    tray_output *
}
CONF
printf '%s\n' "${QS_SWAY_USER_CONFIG:-}" >>"$work/config"
chmod 644 "$work/config"
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
# The bus before sway, so that the bar it starts finds it.
wl_session_bus "$work"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    wl_as_compositor_user sway -c "$work/config" >"$work/sway.log" 2>&1 &
pids+=($!)
export QS_E2E_SWAY_PID=$!
sock() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1; }
wait_for 100 sh -c "ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock" || { echo "swaydesktop: sway did not start" >&2; cat "$work/sway.log" >&2; exit 1; }
SWAYSOCK=$(sock)
export SWAYSOCK
wait_for 50 swaymsg -t get_version || { echo "swaydesktop: sway does not answer" >&2; cat "$work/sway.log" >&2; exit 1; }
WAYLAND_DISPLAY=$(wl_display_in "$XDG_RUNTIME_DIR")
[ -n "$WAYLAND_DISPLAY" ] || { echo "swaydesktop: no Wayland socket" >&2; exit 1; }
# The command's own settings stay in the test's folder.
export WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway XDG_CONFIG_HOME=$work/settings

wl_run sway "$work/sway.log" 20 "$@"
