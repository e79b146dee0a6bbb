#!/usr/bin/env bash
# The main window as a user meets it, run inside tests/e2e/xdesktop.sh:
#   mainwindow.sh modes    start, switch the four list displays (screenshots), quit by the exit button
#   mainwindow.sh gesture  draw, save the stroke as a patron through the input box, restart, draw
#                          the same stroke again and see it recognised
#   mainwindow.sh signal   SIGTERM still writes the patron file
#   mainwindow.sh second   a second program on the same profile is refused with a message
#   mainwindow.sh installed  the program of an install tree ($QS_BIN) starts without a message,
#                          shows its icon at several sizes and recognises a stroke
# Screenshots go to $QS_E2E_SHOTS when set (kept), else to a temporary folder.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"

scenario=${1:?usage: mainwindow.sh modes|gesture|signal}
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
cleanup() {
    [ -z "$sink_pid" ] || kill "$sink_pid" 2>/dev/null || true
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

# Waits up to $2 tenths of a second for a status line matching $1.
wait_status() {
    local pattern=$1 tenths=${2:-50} i
    for ((i = 0; i < tenths; i++)); do
        grep -qE -- "$pattern" "$QS_STATUS_LOG" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 5 s for a line matching $1 in the patron file (it is written right after the
# status line says so).
wait_file() {
    local i
    for ((i = 0; i < 50; i++)); do
        grep -qE -- "$1" "$patrons" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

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

# Starts the program and lets it go to the notification area after its start-up fade.
start_app_hidden() {
    : >"$QS_STATUS_LOG"
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "no window"
    local i
    for ((i = 0; i < 50; i++)); do
        xdotool search --onlyvisible --name '^Quillstorm$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window did not go to the notification area"
}

start_app() {
    : >"$QS_STATUS_LOG"
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "no window ($(kill -0 "$app_pid" 2>/dev/null && echo running || echo ended);" \
            "$(xwininfo -root -tree | grep -c '"Quillstorm"') window(s) named Quillstorm)"
    # The start-up fade-in and fade-out, then back from the tray.
    local i
    for ((i = 0; i < 50; i++)); do
        xdotool search --onlyvisible --name '^Quillstorm$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    show_from_tray
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "the window did not come back from the tray menu"
    sleep 0.7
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

# Centres of the bar buttons and the command labels, in window twips.
bouton_x=(4160 4360 4550 4740 180 4760)
bouton_y=(3238 3238 3230 3230 110 110)
save_x=4027 save_y=3765
exit_x=${bouton_x[4]} exit_y=${bouton_y[4]}

case "$scenario" in
modes)
    # Three patrons to look at: a diagonal, a vee and a flat line.
    mkdir -p "$(dirname "$patrons")"
    printf '[DIAG]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.24.48\r\nActionassoci\xe9=T:diagonale\r\n' >"$patrons"
    printf '[VEE]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.48.0\r\nActionassoci\xe9=C:Copier\r\n' >>"$patrons"
    printf '[PLAT]\r\nInd=2\r\nX=.0.64\r\nY=.20.20\r\nActionassoci\xe9=\r\n' >>"$patrons"
    start_app
    for i in 0 1 2 3; do
        click_twips "${bouton_x[$i]}" "${bouton_y[$i]}"
        shot "mode$i"
    done
    click_twips "$exit_x" "$exit_y"
    wait_exit
    [ -s "$patrons" ] || fail "leaving did not write the patron file"
    grep -q '^\[Pos\]' "$patrons" || fail "no window position in the patron file"
    grep -q 'T:diagonale' "$patrons" || fail "the patrons were not written back"
    ;;
gesture)
    start_app
    grep -q "capture" "$work/app.err" && fail "capture did not start"
    draw_l
    wait_status '^Patron inconnu' || fail "the first stroke was not searched"
    click_twips $save_x $save_y
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Patron n' | head -1) || fail "no input box"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "mon geste"
    shot input
    xdotool key Return
    wait_status '^Patron sauvegardé' || fail "the patron was not saved"
    wait_file '^\[MON_GESTE\]' || fail "the patron is not in the file"
    click_twips "$exit_x" "$exit_y"
    wait_exit
    start_app
    sleep 0.3
    draw_l
    wait_status '^Patron MON_GESTE retrouvé!' || fail "the same stroke was not recognised after a restart"
    shot recognised
    kill -TERM "$app_pid"
    wait_exit
    ;;
signal)
    start_app
    [ -e "$patrons" ] && fail "a patron file exists before anything was written"
    kill -TERM "$app_pid"
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "SIGTERM did not write the patron file"
    ;;
second)
    start_app
    "$bin" >"$work/second.out" 2>&1 &
    second_pid=$!
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^QS Erreur:$' | head -1) || fail "no refusal"
    shot refused
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    rc=0
    wait "$second_pid" || rc=$?
    [ "$rc" = 1 ] || fail "the second program ended with $rc"
    kill -0 "$app_pid" || fail "the first program did not survive"
    kill -TERM "$app_pid"
    wait_exit
    ;;
typing)
    # A recognised stroke types its text, accents and all, into the window that has the focus.
    write_l_patron '&T:Crème brûlée à 5 €, ½ &#937;'
    start_sink
    start_app_hidden
    xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "the stroke was not recognised"
    for ((i = 0; i < 50; i++)); do
        [ "$(cat "$work/sink.txt" 2>/dev/null)" = 'Crème brûlée à 5 €, ½ Ω' ] && break
        sleep 0.1
    done
    [ "$(cat "$work/sink.txt")" = 'Crème brûlée à 5 €, ½ Ω' ] || fail "the window received '$(cat "$work/sink.txt")'"
    kill -TERM "$app_pid"
    wait_exit
    ;;
loop)
    # Assign "Agrandir" in the Actions window, draw the stroke over another window and see it
    # maximised; leave from the tray menu and find the action in the patron file.
    write_l_patron ''
    start_sink
    start_app
    # The only patron's thumbnail sits at the list's top-left.
    xdotool mousemove $((wx + 40)) $((wy + 40)) click --repeat 2 --delay 80 1
    actions=$(timeout 10 xdotool search --sync --onlyvisible --name '^Actions$' | head -1) ||
        fail "double-clicking the patron did not open the Actions window"
    sleep 1.3
    eval "$(xdotool getwindowgeometry --shell "$actions")"
    ax=$X ay=$Y
    xdotool mousemove $((ax + 2100 / 15)) $((ay + 1020 / 15)) click 1
    sleep 0.3
    shot actions-commands
    xdotool mousemove $((ax + 2527 / 15)) $((ay + 2407 / 15)) click 1
    for ((i = 0; i < 30; i++)); do
        xdotool search --onlyvisible --name '^Actions$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Actions$' >/dev/null 2>&1 && fail "assigning did not close the Actions window"
    draw_l
    wait_status '^Patron EL retrouvé!.*Action: C:Agrandir' || fail "the stroke did not run the assigned command"
    for ((i = 0; i < 30; i++)); do
        xprop -id "$sink_id" _NET_WM_STATE | grep -q MAXIMIZED_VERT && break
        sleep 0.1
    done
    xprop -id "$sink_id" _NET_WM_STATE | grep -q MAXIMIZED_VERT || fail "the window under the stroke was not maximised"
    # The tray menu answers only while the window is hidden: the title bar's hide button first.
    click_twips "${bouton_x[5]}" "${bouton_y[5]}"
    for ((i = 0; i < 30; i++)); do
        xdotool search --onlyvisible --name '^Quillstorm$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    tray_menu_item 4
    wait_exit
    grep -q 'C:Agrandir' "$patrons" || fail "the assigned action is not in the patron file"
    xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -qi '"quillstorm"' &&
        fail "the tray icon is still there after Exit"
    ;;
pause)
    # "Pause" in the tray menu stops capture: a stroke passes through unseen; a second "Pause"
    # resumes it and the same stroke is recognised.
    write_l_patron ''
    start_app_hidden
    tray_menu_item 2
    sleep 0.5
    draw_l
    sleep 1
    grep -q 'Patron EL' "$QS_STATUS_LOG" && fail "a stroke was taken while paused"
    tray_menu_item 2
    sleep 0.5
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "capture did not resume after the second Pause"
    kill -TERM "$app_pid"
    wait_exit
    ;;
installed)
    write_l_patron ''
    start_app_hidden
    # A missing font or capture library would have been told in a box by now.
    sleep 0.5
    box=$(xdotool search --onlyvisible --name '^QS Erreur:$' 2>/dev/null | head -1) || true
    [ -z "$box" ] || { shot message; fail "a message box is open: $(xprop -id "$box" WM_NAME)"; }
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "the stroke was not recognised"
    # The window manager and panels get the icon at several sizes.
    icons=
    for id in $(xdotool search --name '^Quillstorm$'); do
        icons+=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    done
    for size in 16 32 48 64 128; do
        grep -q "Icon ($size x $size)" <<<"$icons" || fail "_NET_WM_ICON has no ${size}x$size icon (has: $icons)"
    done
    grep -qiE 'police|bibliothèque|library|font' "$work/app.err" && fail "the program complained"
    kill -TERM "$app_pid"
    wait_exit
    ;;
*)
    echo "mainwindow: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
