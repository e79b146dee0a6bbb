#!/usr/bin/env bash
# Runs a command inside a private headless KWin (one 1280x800 virtual output, no Xwayland), with a
# session bus of its own and the program's effect on KWin's plugin path.
#
#   tests/e2e/kwin/kwindesktop.sh [--permission-checks] -- command args...
#
# The command sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR, XDG_SESSION_TYPE=wayland,
# XDG_CURRENT_DESKTOP=KDE, DBUS_SESSION_BUS_ADDRESS, QS_E2E_KWIN_LOG (KWin's output, where the
# scripts' print lines go) and QS_E2E_TRAY_LOG (an "item SERVICE" line for each icon that came to
# the notification area); DISPLAY is unset.
set -euo pipefail
# --permission-checks: KWin grants its restricted interfaces as on a user's desktop, through the
# installed desktop files only (else to every client, for the tests' own tools).
checks=0
[ "${1:-}" = "--permission-checks" ] && { checks=1; shift; }
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 -- command..." >&2; exit 2; }
# Without KWin or the effect there is nothing to test on: a skip, said (the test command
# installs both).
command -v kwin_wayland >/dev/null || { echo "SKIP: kwin_wayland is not installed (package kwin-wayland)"; exit 77; }
effect=${QS_KWIN_EFFECT_PLUGINS:-}/kwin/effects/plugins/quillstorm_gestures.so
[ -n "${QS_KWIN_EFFECT_PLUGINS:-}" ] && [ -e "$effect" ] ||
    { echo "SKIP: the KWin effect was not built (kwin-dev and extra-cmake-modules were missing at configure time)"; exit 77; }
for tool in qdbus dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "kwindesktop: $tool is missing (install the test packages)" >&2; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
. "$here/../wayland/headless.sh"

work=$(mktemp -d /tmp/qs-kwindesktop.XXXXXX)
pids=()
cleanup() {
    wl_stop_all
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# KWin's own settings stay in the test's folders; the user's own prefix (~/.local) is
# QS_E2E_USER_PREFIX, whose share folder is XDG_DATA_HOME.
export QS_E2E_USER_PREFIX=$work/local
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$QS_E2E_USER_PREFIX/share XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
wl_session_bus "$work"
# The packaged binary carries a file capability (cap_sys_resource) that a sandbox without it
# refuses to start; a copy has none.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
export QS_E2E_KWIN_LOG=$work/kwin.log
if [ "$checks" = 1 ]; then
    unset KWIN_WAYLAND_NO_PERMISSION_CHECKS
else
    export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
fi
QT_QPA_PLATFORM=wayland QT_PLUGIN_PATH=$QS_KWIN_EFFECT_PLUGINS \
    "$work/kwin_wayland" --virtual --width 1280 --height 800 --no-lockscreen --no-kactivities \
    --socket qs-kwin >"$QS_E2E_KWIN_LOG" 2>&1 &
pids+=($!)
wait_for 100 qdbus org.kde.KWin /KWin org.freedesktop.DBus.Peer.Ping ||
    { echo "kwindesktop: KWin does not answer" >&2; tail -20 "$QS_E2E_KWIN_LOG" >&2; exit 1; }
export WAYLAND_DISPLAY=qs-kwin XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
# The panel's notification area, as the program meets it on the bus.
tray=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/tests/e2e/kwin/qs_kwin_tray_watcher
export QS_E2E_TRAY_LOG=$work/tray.log
"$tray" >"$QS_E2E_TRAY_LOG" 2>&1 &
pids+=($!)
wait_in "$QS_E2E_TRAY_LOG" '^ready' || { echo "kwindesktop: the tray watcher did not start" >&2; cat "$QS_E2E_TRAY_LOG" >&2; exit 1; }
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "kwindesktop: no Wayland socket" >&2; exit 1; }

wl_run KWin "$QS_E2E_KWIN_LOG" 30 "$@"
