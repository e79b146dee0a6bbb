#!/usr/bin/env bash
# Runs a command inside a private headless GNOME Shell session with the Quillstorm extension
# enabled:
#   shell.sh COMMAND...
# The command finds WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR set, and
# QS_GNOME_WORK naming the session's scratch folder (the Shell's log is shell.log there). The
# Shell is started with QUILLSTORM_SHELL_TEST=1, so the tests may read its window list. Exits with
# the command's code, 77 (skipped) when GNOME Shell is not installed. The witness extension beside
# this script lets the command read the Shell's state through org.gnome.Shell.Eval and take
# screenshots through org.gnome.Shell.Screenshot.
set -euo pipefail

if [ -z "${QS_GNOME_INNER:-}" ]; then
    if ! command -v gnome-shell >/dev/null || ! command -v dbus-run-session >/dev/null; then
        echo "SKIP: gnome-shell or dbus-run-session is not installed"
        exit 77
    fi
    # Private folders before the session bus: the services it starts (dconf) use them too, and
    # nothing reaches the user's own settings.
    work=$(mktemp -d /tmp/qs-gnome.XXXXXX)
    export QS_GNOME_WORK=$work
    export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
    export XDG_CACHE_HOME=$work/cache HOME=$work/home
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/gnome-shell/extensions" "$XDG_CACHE_HOME" "$HOME"
    # A session bus of our own, ended with the command.
    export QS_GNOME_INNER=1
    set +e
    dbus-run-session -- "$0" "$@" 2>&1 | grep -v -e '^dbus-daemon\[' -e 'SpiRegistry daemon'
    code=${PIPESTATUS[0]}
    rm -rf "$work"
    exit "$code"
fi
unset QS_GNOME_INNER
work=$QS_GNOME_WORK

here=$(cd "$(dirname "$0")" && pwd)
source_dir=${QS_SOURCE_DIR:-$(cd "$here/../../.." && pwd)}
unset DISPLAY WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# The Shell aborts without a system bus: a private one, which holds nothing.
setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/system_bus" \
    >"$work/system-bus.log" 2>&1 &
pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"

# The extension as a user's extension, straight from the source tree, and the tests' witness.
ln -s "$source_dir/src/gnome-extension/quillstorm@quillstorm.org" "$XDG_DATA_HOME/gnome-shell/extensions/"
ln -s "$here/witness@quillstorm.org" "$XDG_DATA_HOME/gnome-shell/extensions/"
gsettings set org.gnome.shell enabled-extensions "['quillstorm@quillstorm.org', 'witness@quillstorm.org']"
gsettings set org.gnome.shell welcome-dialog-last-shown-version '9999'
# The hot corner's barrier would hold relative motion at the top-left corner.
gsettings set org.gnome.desktop.interface enable-hot-corners false

QUILLSTORM_SHELL_TEST=1 setsid gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 \
    >"$work/shell.log" 2>&1 &
pids+=($!)

hello() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/quillstorm/Quillstorm/Shell \
        --method org.quillstorm.Quillstorm.Shell.Hello >/dev/null 2>&1
}
for ((i = 0; i < ${QS_GNOME_START_TENTHS:-300}; i++)); do
    hello && break
    if ! kill -0 "${pids[1]}" 2>/dev/null; then
        echo "gnome-shell ended at start:" >&2
        tail -30 "$work/shell.log" >&2
        exit 1
    fi
    sleep 0.1
done
if ! hello; then
    echo "the Quillstorm extension does not answer in the Shell:" >&2
    tail -30 "$work/shell.log" >&2
    exit 1
fi
WAYLAND_DISPLAY=$(basename "$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' | head -1)")
export WAYLAND_DISPLAY

set +e
"$@"
code=$?
set -e
# A Shell that crashed under the command fails it, whatever the command saw.
if [ "$code" -ne 77 ] && ! kill -0 "${pids[1]}" 2>/dev/null; then
    echo "FAIL: gnome-shell ended during the test" >&2
    code=1
fi
# So does one that broke its own checks (the crash at a RemoteDesktop session's end began with
# reference counts below zero).
if [ "$code" -ne 77 ] && grep -q -- '-CRITICAL \*\*' "$work/shell.log"; then
    echo "FAIL: gnome-shell complained during the test:" >&2
    grep -- '-CRITICAL \*\*' "$work/shell.log" | head -5 >&2
    code=1
fi
if [ "$code" -ne 0 ] && [ "$code" -ne 77 ]; then
    echo "--- end of the Shell's log" >&2
    tail -40 "$work/shell.log" >&2
fi
exit "$code"
