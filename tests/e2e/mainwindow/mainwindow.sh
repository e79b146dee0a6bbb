#!/usr/bin/env bash
# The main window as a user meets it, run inside tests/e2e/xdesktop.sh:
#   mainwindow.sh modes    start, switch the four list displays (screenshots), quit by the exit button
#   mainwindow.sh gesture  draw, save the stroke as a patron through the input box, restart, draw
#                          the same stroke again and see it recognised
#   mainwindow.sh quitfade the exit button fades the window out before the program ends
#   mainwindow.sh resetbox the Actions window's reset question leaves it above the main window
#   mainwindow.sh signal   SIGTERM still writes the patron file
#   mainwindow.sh second   a second program on the same profile is refused with a message
#   mainwindow.sh installed  the program of an install tree ($QS_BIN) starts without a message,
#                          shows its icon at several sizes and recognises a stroke
# Screenshots go to $QS_E2E_SHOTS when set (kept), else to a temporary folder.
set -euo pipefail
scenario=${1:?usage: mainwindow.sh modes|gesture|signal}
. "$(dirname "$0")/app.sh"

# Centres of the bar buttons and the command labels, in window twips.
bouton_x=(4160 4360 4550 4740 180 4760)
bouton_y=(3238 3238 3230 3230 110 110)
save_x=4027 save_y=3765
exit_x=${bouton_x[4]} exit_y=${bouton_y[4]}

# Double-clicks the only patron (its thumbnail sits at the list's top-left) and waits for the
# Actions window's fade-in; sets actions (its id) and ax, ay (its top-left corner).
open_actions() {
    xdotool mousemove $((wx + 40)) $((wy + 40)) click --repeat 2 --delay 80 1
    actions=$(timeout 10 xdotool search --sync --onlyvisible --name '^Actions$' | head -1) ||
        fail "double-clicking the patron did not open the Actions window"
    sleep 1.3
    eval "$(xdotool getwindowgeometry --shell "$actions")"
    ax=$X ay=$Y
}

# True when window $1 is stacked above window $2 (the window manager's list runs bottom to top).
stacked_above() {
    local id i=0 upper= lower=
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ "$((id))" = "$1" ] && upper=$i
        [ "$((id))" = "$2" ] && lower=$i
        i=$((i + 1))
    done
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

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
quitfade)
    # The exit button fades the window out over 300 ms before the program ends: right after the
    # click the window is still on the screen, partly transparent.
    start_app
    xdotool mousemove $((wx + exit_x / 15)) $((wy + exit_y / 15)) click 1
    faded=
    for ((i = 0; i < 100; i++)); do
        xwininfo -id "$win" 2>/dev/null | grep -q 'Map State: IsViewable' || break
        opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
        if [ -n "$opacity" ] && [ "$opacity" -lt 4294967295 ]; then
            faded=$opacity
            break
        fi
        sleep 0.01
    done
    [ -n "$faded" ] || fail "the window left the screen without a closing fade"
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "leaving after the fade did not write the patron file"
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
    open_actions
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
    tray_menu_item 5
    wait_exit
    grep -q 'C:Agrandir' "$patrons" || fail "the assigned action is not in the patron file"
    xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -qi '"quillstorm"' &&
        fail "the tray icon is still there after Exit"
    ;;
resetbox)
    # The Actions window's reset question belongs to the Actions window: once it is answered,
    # the Actions window is still above the main window, and the action is gone.
    write_l_patron 'T:bonjour'
    start_app
    open_actions
    # The reset control Raz, at the right of the text box.
    xdotool mousemove $((ax + 4747 / 15)) $((ay + 3007 / 15)) click 1
    box=
    for ((i = 0; i < 50; i++)); do
        box=$(xdotool search --onlyvisible --name '^Quillstorm$' 2>/dev/null | grep -vx "$win" | head -1) && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "the reset control asked nothing"
    shot reset-question
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    for ((i = 0; i < 30; i++)); do
        xdotool search --onlyvisible --name '^Quillstorm$' 2>/dev/null | grep -qvx "$win" || break
        sleep 0.1
    done
    for ((i = 0; i < 30; i++)); do
        stacked_above "$actions" "$win" && break
        sleep 0.1
    done
    shot reset-answered
    stacked_above "$actions" "$win" || fail "after the reset question the Actions window is behind the main window ($(xprop -root _NET_CLIENT_LIST_STACKING))"
    xdotool search --onlyvisible --name '^Actions$' | grep -qx "$actions" || fail "the Actions window closed"
    kill -TERM "$app_pid"
    wait_exit
    grep -q 'T:bonjour' "$patrons" && fail "the reset action is still in the patron file"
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
