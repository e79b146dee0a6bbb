#!/usr/bin/env bash
# The main window as a user meets it, run inside tests/e2e/xdesktop.sh:
#   mainwindow.sh modes    start, switch the four list displays (screenshots), quit by the exit button
#   mainwindow.sh gesture  draw, save the stroke as a patron through the input box, restart, draw
#                          the same stroke again and see it recognised
#   mainwindow.sh signal   SIGTERM still writes the patron file
#   mainwindow.sh second   a second program on the same profile is refused with a message
# Screenshots go to $QS_E2E_SHOTS when set (kept), else to a temporary folder.
set -euo pipefail

scenario=${1:?usage: mainwindow.sh modes|gesture|signal}
bin=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/src/app/quillstorm
[ -x "$bin" ] || { echo "mainwindow: $bin is not built" >&2; exit 1; }
for tool in xdotool xwininfo xwd; do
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
cleanup() {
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
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    sleep 0.4
    xdotool key Down Return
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
    xwd -root -silent | /usr/bin/convert xwd:- "$shots/$1.png"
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
*)
    echo "mainwindow: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
