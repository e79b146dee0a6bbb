# The real program on a fresh profile, as the desktop tests of the main window and of the options
# drive it (sourced after $scenario is set): the program, its private profile and status log,
# and the ways a user reaches it.
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

bin=${QS_BIN:-${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/src/app/quillstorm}
[ -x "$bin" ] || { echo "mainwindow: $bin is not built" >&2; exit 1; }
for tool in xdotool xwininfo /usr/bin/import; do
    command -v "$tool" >/dev/null || { echo "mainwindow: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qs-mainwindow.XXXXXX)
shots=${QS_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
export QS_STATUS_LOG=$work/status.log
patrons=$XDG_CONFIG_HOME/quillstorm/quillstorm.AI
app_pid=
sink_pid=
# Other helper programs of a scenario, stopped at the end.
helper_pids=()
cleanup() {
    [ -z "$sink_pid" ] || kill "$sink_pid" 2>/dev/null || true
    local p
    for p in "${helper_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    [ -e "$QS_STATUS_LOG" ] && { echo "--- status line" >&2; cat "$QS_STATUS_LOG" >&2; }
    [ -e "$work/app.err" ] && { echo "--- program output" >&2; cat "$work/app.err" >&2; }
    exit 1
}

# Waits up to $2 tenths of a second (default 50) for a status line matching $1.
wait_status() { wait_in "$QS_STATUS_LOG" "$1" 1 "${2:-50}"; }

# Waits up to 5 s for a line matching $1 in the patron file (it is written right after the
# status line says so).
wait_file() { wait_in "$patrons" "$1"; }

# Clicks the tray icon at ($1, $2) until its menu is on screen: a click that arrives while the
# window is still fading out is rightly ignored.
open_tray_menu() {
    local attempt
    for ((attempt = 0; attempt < 3; attempt++)); do
        xdotool mousemove "$1" "$2" click 1
        wait_menu quillstorm && return 0
    done
    fail "the tray menu did not open (window $(xdotool search --onlyvisible --name '^Quillstorm$' >/dev/null && echo shown || echo hidden))"
}

# The program shows its window briefly at start and goes on in the notification area; the user
# brings the window back from the tray icon's menu ("Voir", the first item).
show_from_tray() {
    local icon w h x y i
    for ((i = 0; i < 50; i++)); do
        icon=$(xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -i '"quillstorm"' | head -1) &&
            break
        sleep 0.1
    done
    [ -n "$icon" ] || fail "the tray icon is not docked"
    read -r w h x y <<<"$(echo "$icon" | sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')"
    open_tray_menu $((x + w / 2)) $((y + h / 2))
    xdotool key Down Return
}

# Starts the program (with the arguments given) and lets it go to the notification area after
# its start-up fade.
start_app_hidden() {
    : >"$QS_STATUS_LOG"
    "$bin" "$@" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "no window"
    wait_gone '^Quillstorm$' || fail "the window did not go to the notification area"
}

start_app() {
    : >"$QS_STATUS_LOG"
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "no window ($(kill -0 "$app_pid" 2>/dev/null && echo running || echo ended);" \
            "$(xwininfo -root -tree | grep -c '"Quillstorm"') window(s) named Quillstorm)"
    # The start-up fade-in and fade-out, then back from the tray.
    wait_gone '^Quillstorm$' || true
    show_from_tray
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "the window did not come back from the tray menu"
    wait_opaque "$win" || fail "the window's fade-in did not end"
    # The window's top-left corner on the screen.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
}

wait_exit() {
    local i
    for ((i = 0; i < 50; i++)); do
        kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" 2>/dev/null || true; app_pid=; return 0; }
        sleep 0.1
    done
    fail "the program did not end"
}

# Clicks the window at a point given in twips of the window (15 twips to a pixel).
click_twips() {
    xdotool mousemove $((wx + $1 / 15)) $((wy + $2 / 15)) click 1
    sleep 0.2
}

shot() {
    sleep 0.6
    screen_png "$shots/$1.png"
}

# An "L" drawn with the right button: down, then right.
draw_l() {
    local x=100 y=100 i
    xdotool mousemove $x $y mousedown 3
    sleep 0.05
    for ((i = 1; i <= 20; i++)); do xdotool mousemove $x $((y + i * 10)); done
    for ((i = 1; i <= 20; i++)); do xdotool mousemove $((x + i * 10)) $((y + 200)); done
    xdotool mouseup 3
}

# The patron of draw_l's stroke: 21 points down the left side, then 20 along the bottom.
write_l_patron() {
    local action=$1 xs="" ys="" i x
    for ((i = 0; i <= 20; i++)); do xs+=".0"; ys+=".$(awk "BEGIN{printf \"%g\", $i*2.4}" | tr . ,)"; done
    for ((i = 1; i <= 20; i++)); do xs+=".$(awk "BEGIN{printf \"%g\", $i*3.2}" | tr . ,)"; ys+=".48"; done
    mkdir -p "$(dirname "$patrons")"
    # The file is Windows-1252; "&" starts a value holding escapes for what that cannot hold.
    printf '[EL]\r\nInd=41\r\nX=%s\r\nY=%s\r\nActionassocié=%s\r\n' "$xs" "$ys" "$action" |
        iconv -f UTF-8 -t CP1252 >"$patrons"
}

# A text window of the actions tests, big enough to lie under draw_l's stroke; sets sink_id.
start_sink() {
    "$QS_SINK" sink "$work/sink.txt" "$work/sink.keys" &
    sink_pid=$!
    sink_id=$(timeout 10 xdotool search --sync --name '^sink$' | head -1) || fail "no text window"
    xdotool windowmove --sync "$sink_id" 20 20 windowsize --sync "$sink_id" 400 400
    xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
    sleep 0.3
}

# Picks the n-th item (from 1) of the tray menu, opened from the icon.
tray_menu_item() {
    local icon w h x y i keys=()
    icon=$(xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -i '"quillstorm"' | head -1) ||
        fail "the tray icon is not docked"
    read -r w h x y <<<"$(echo "$icon" | sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')"
    open_tray_menu $((x + w / 2)) $((y + h / 2))
    for ((i = 0; i < $1; i++)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
}
