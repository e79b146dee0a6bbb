# Helpers of the desktop tests of the tray and the Actions window (sourced).
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# Starts the probe ($1) in a mode ($2) with its log in a fresh work folder; both are cleaned up
# when the script ends. Sets work, log and pid.
start_probe() {
    work=$(mktemp -d /tmp/qs-editor.XXXXXX)
    log=$work/probe.log
    trap 'stop_probe' EXIT
    "$1" "$2" >"$log" 2>&1 &
    pid=$!
}

stop_probe() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    [ -n "${log:-}" ] && sed 's/^/  probe: /' "$log" >&2
    exit 1
}

# Waits until the probe's log has at least $2 lines matching $1 (default 1), at most 10 s.
wait_line() { wait_in "$log" "$1" "${2:-1}" 100 || fail "no \"$1\" (x${2:-1}) from the probe"; }

shot() {
    local dir=${QS_BUILD_DIR:-/tmp}/e2e-shots
    mkdir -p "$dir"
    screen_png "$dir/$1.png"
    echo "screenshot: $dir/$1.png"
}
