#!/usr/bin/env bash
# The options as a user meets them, run inside tests/e2e/xdesktop.sh:
#   options.sh window    "Réglages..." in the tray menu opens the options window; a tick reaches
#                        the options file at once; a window clicked after "Choisir une fenêtre…"
#                        joins the excluded applications by its class, and from then on gets its
#                        right drags itself
#   options.sh trail     the stroke is drawn on screen while it is drawn, gone at the release, and
#                        a click right after it, where it was, reaches the window below
#   options.sh feedback  while the window is hidden the result shows near the pointer for ~1 s
#   options.sh command   `quillstorm --options` opens the options window after the start, and
#                        once more from a second start while the program runs
#   options.sh malformed an options file that cannot be read is told once in an error box; the
#                        program runs on the defaults and keeps the file aside before rewriting it
# The capture's options, set in the options file; "the application" is a plain window that logs
# the buttons it gets, and Quillstorm noticing a stroke shows on its status line:
#   options.sh excluded  a stroke over a window of an excluded class is that window's right drag,
#                        with no trail over it
#   options.sh fullscreen a fullscreen window gets the button with the option on, not with it off
#   options.sh hold      a press held still becomes the application's press and drag
#   options.sh middle    the middle button draws; the right button is the application's
#   options.sh refused   a side button held by another program is refused in an error box at the
#                        start and in red in the options window; choosing the right button there
#                        brings the capture back
set -euo pipefail
scenario=${1:?usage: options.sh window|trail|feedback|command|malformed|excluded|fullscreen|hold|middle|refused}
. "$(dirname "$0")/../mainwindow/app.sh"

conf=$XDG_CONFIG_HOME/quillstorm/quillstorm.conf
witness_bin=$QS_BUILD_DIR/tests/e2e/hook/qs_click_witness

write_conf() {
    mkdir -p "$(dirname "$conf")"
    printf "$1" >"$conf"
}

# Waits up to 5 s for a line matching $1 in the options file.
wait_conf() { wait_in "$conf" "$1"; }

# A plain window that logs the buttons it receives, in the top-left corner of the screen, clear of
# the options window in the middle; sets witness_x, witness_y (its top-left). With --fullscreen it
# covers the screen.
start_witness() {
    "$witness_bin" "$@" >"$work/witness.out" 2>&1 &
    helper_pids+=($!)
    local id i
    id=$(timeout 10 xdotool search --sync --onlyvisible --name '^qs-click-witness$' | head -1) || fail "no witness window"
    if [ "${1:-}" = --fullscreen ]; then
        for ((i = 0; i < 50; i++)); do
            xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN && break
            sleep 0.1
        done
    else
        xdotool windowmove --sync "$id" 20 40
    fi
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$id")"
    witness_x=$X witness_y=$Y
}

# Waits up to 5 s for a line matching $1 from the witness.
wait_witness() { wait_in "$work/witness.out" "$1"; }

# A drag of button $1 from ($2, $3), 20 steps of 10 pixels to the right, the button still down;
# with $4 (seconds) the press is first held that long, trembling by a pixel or two as a hand does.
drag_held() {
    local button=$1 x=$2 y=$3 hold=${4:-} i
    xdotool mousemove "$x" "$y" mousedown "$button"
    sleep 0.05
    if [ -n "$hold" ]; then
        xdotool mousemove $((x + 2)) $((y + 1))
        sleep "$hold"
    fi
    for ((i = 1; i <= 20; i++)); do xdotool mousemove $((x + i * 10)) "$y"; done
}

# The same drag, let go at its end.
drag() {
    drag_held "$@"
    xdotool mouseup "$1"
}

# The witness got the whole drag of button $1 that started at ($2, $3): its press there, the
# motion, its release; $4 says which drag.
expect_witness_drag() {
    wait_witness "^release $1" || fail "$4 did not reach the window"
    grep -q "^press $1 $2 $3\$" "$work/witness.out" || fail "$4 did not start where it was pressed"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge 10 ] || fail "the window got no drag ($4)"
}

# Quillstorm took no stroke; $1 says which drag.
expect_unnoticed() {
    sleep 0.5
    grep -q '^Patron' "$QS_STATUS_LOG" && fail "Quillstorm took $1 as a stroke"
    return 0
}

# A stroke of button $1 from ($2, $3) is Quillstorm's (default: on the bare desktop), so capture
# is on all the same.
expect_stroke_found() {
    drag "$1" "${2:-700}" "${3:-600}"
    wait_status '^Patron inconnu' || fail "a stroke of button $1 was not found"
}

overlay_gone() { ! overlay_shown "$1"; }

# Waits for the options window; sets ox, oy (its top-left).
wait_options_window() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name '^Réglages$' | head -1) || fail "no options window"
    sleep 0.8
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ox=$X oy=$Y
}

# Clicks "Tracer le geste à l'écran" in the options window.
tick_trail() { xdotool mousemove $((ox + 30)) $((oy + 285)) click 1; }

case "$scenario" in
window)
    start_witness
    start_app_hidden
    tray_menu_item 4
    wait_options_window
    shot options
    tick_trail
    wait_conf '^Trail=true' || fail "ticking the trail did not reach the options file"
    # "Choisir une fenêtre…", then the witness.
    xdotool mousemove $((ox + 350)) $((oy + 100)) click 1
    sleep 0.5
    xdotool mousemove $((witness_x + 200)) $((witness_y + 150)) click 1
    wait_conf '^ExcludedClasses=QsClickWitness' || fail "the picked window's class is not excluded"
    shot options-picked
    x=$((witness_x + 50)) y=$((witness_y + 150))
    drag 3 $x $y
    expect_witness_drag 3 $x $y "the drag over the window just excluded"
    expect_unnoticed "the drag over the window just excluded"
    expect_stroke_found 3
    ;;
excluded)
    # With the trail on: nothing of Quillstorm shows over the excluded window's drag either.
    write_conf '[Capture]\nExcludedClasses=QsClickWitness\n[Display]\nTrail=true\n'
    start_witness
    start_app_hidden
    x=$((witness_x + 50)) y=$((witness_y + 150))
    drag_held 3 $x $y
    sleep 0.3
    overlay_shown Trace && fail "the trail is drawn over the excluded window"
    xdotool mouseup 3
    expect_witness_drag 3 $x $y "the stroke over the excluded window"
    expect_unnoticed "the stroke over the excluded window"
    expect_stroke_found 3
    ;;
fullscreen)
    write_conf '[Capture]\nFullscreenPassThrough=true\n'
    start_witness --fullscreen
    start_app_hidden
    drag 3 300 300
    expect_witness_drag 3 300 300 "the drag over the fullscreen window"
    expect_unnoticed "the drag over the fullscreen window"
    # Off, the stroke over the same window is Quillstorm's.
    kill -TERM "$app_pid"
    wait_exit
    write_conf '[Capture]\nFullscreenPassThrough=false\n'
    : >"$work/witness.out"
    start_app_hidden
    expect_stroke_found 3 300 300
    grep -q '^press 3' "$work/witness.out" && fail "with the option off the fullscreen window got the button"
    ;;
hold)
    write_conf '[Capture]\nHoldToDrag=true\nHoldMs=300\n'
    start_witness
    start_app_hidden
    x=$((witness_x + 50)) y=$((witness_y + 150))
    drag 3 $x $y 0.7
    expect_witness_drag 3 $x $y "the held press"
    expect_unnoticed "the held press"
    # Drawn at once, the same drag is a stroke.
    : >"$work/witness.out"
    expect_stroke_found 3 $x $y
    grep -q '^press 3' "$work/witness.out" && fail "a stroke drawn at once reached the window"
    ;;
middle)
    write_conf '[Capture]\nGestureButton=2\n'
    start_witness
    start_app_hidden
    x=$((witness_x + 50)) y=$((witness_y + 150))
    drag 3 $x $y
    expect_witness_drag 3 $x $y "the right drag"
    expect_unnoticed "the right drag"
    expect_stroke_found 2 $x $y
    grep -q '^press 2' "$work/witness.out" && fail "the middle stroke reached the window"
    ;;
trail)
    write_conf '[Display]\nTrail=true\n'
    start_witness
    start_app_hidden
    x=$((witness_x + 50)) y=$((witness_y + 50))
    drag_held 3 $x $y
    wait_for 30 overlay_shown Trace || fail "no trail on screen while drawing"
    green=$(wait_at_least 100 30 green_pixels 180x7+$((x + 10))+$((y - 3))) ||
        fail "the trail is not drawn along the stroke ($green green pixels)"
    shot trail
    xdotool mouseup 3
    sleep 0.1
    xdotool mousemove $((x + 100)) $y click 1
    wait_witness '^press 1' || fail "the click after the stroke did not reach the window below"
    grep -q '^press 3' "$work/witness.out" && fail "the stroke itself reached the window"
    overlay_shown Trace && fail "the trail stayed after the release"
    ;;
feedback)
    write_conf '[Display]\nFeedback=true\n'
    start_app_hidden
    draw_l
    wait_status '^Patron inconnu' || fail "the stroke was not searched"
    overlay_shown Retour || fail "no result line near the pointer"
    shot feedback
    wait_for 30 overlay_gone Retour || fail "the result line stayed"
    ;;
command)
    start_app_hidden --options
    wait_options_window
    # The square at the right of its title bar closes it (a press on the bar itself would start
    # the window manager's move, which keeps Escape for itself).
    xdotool mousemove $((ox + 484)) $((oy + 8)) click 1
    wait_gone '^Réglages$' 30 || fail "the title bar's square did not close the options window"
    # A second start with --options asks the running program and ends at once.
    rc=0
    timeout 10 "$bin" --options >"$work/second.out" 2>&1 || rc=$?
    [ "$rc" = 0 ] || fail "the second start ended with $rc: $(cat "$work/second.out")"
    wait_options_window
    kill -0 "$app_pid" || fail "the running program did not survive"
    [ "$(xdotool search --onlyvisible --name '^Réglages$' | wc -l)" = 1 ] || fail "a second options window"
    # The window built afresh after the close still applies what is changed in it.
    tick_trail
    wait_conf '^Trail=true' || fail "the options window opened again did not reach the options file"
    ;;
malformed)
    write_conf '[Capture\nHoldMs=1e9\n'
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    # An error box, titled as the program's other error boxes.
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^QS Erreur:$' | head -1) ||
        fail "the unreadable options file was not told"
    shot malformed
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    wait_gone '^Quillstorm$' || true
    tray_menu_item 4
    wait_options_window
    tick_trail
    wait_conf '^Trail=true' || fail "the options file was not rewritten"
    [ "$(cat "$conf.bak")" = "$(printf '[Capture\nHoldMs=1e9\n')" ] || fail "the unreadable file was not kept aside"
    [ "$(xdotool search --onlyvisible --name '^QS Erreur:$' | wc -l)" = 0 ] || fail "told more than once"
    ;;
refused)
    write_conf '[Capture]\nGestureButton=8\n'
    "$witness_bin" --grab 8 >"$work/grabber.out" 2>&1 &
    helper_pids+=($!)
    wait_in "$work/grabber.out" '^grabbed' || fail "the other program did not take the button"
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^QS Erreur:$' | head -1) ||
        fail "the button held by another program was not told"
    shot refused-box
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    wait_gone '^QS Erreur:$' || fail "the error box stayed"
    wait_gone '^Quillstorm$' || true
    # The window's icon, which the tray icon shows: "Off" while the capture is stopped.
    main=
    for id in $(xdotool search --name '^Quillstorm$'); do
        xprop -id "$id" WM_CLASS | grep -q '"quillstorm"' && main=$id
    done
    [ -n "$main" ] || fail "no main window"
    off_icon=$(xprop -id "$main" _NET_WM_ICON | md5sum)
    tray_menu_item 4
    wait_options_window
    shot refused-options
    # It says it in red, on the black above the bottom bar, not on the bar's gradient.
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Réglages$' | head -1)")"
    [ "$(colour_pixels 255,0,0 $((WIDTH - 28))x44+$((ox + 14))+$((oy + HEIGHT - 66)))" -ge 50 ] ||
        fail "the options window does not tell the refusal in red"
    [ "$(colour_pixels 255,0,0 $((WIDTH - 4))x16+$((ox + 2))+$((oy + HEIGHT - 18)))" = 0 ] ||
        fail "the refusal is still drawn in red on the bottom bar"
    # "Droit": the right button, free, takes the capture back at once.
    xdotool mousemove $((ox + 30)) $((oy + 53)) click 1
    wait_conf '^GestureButton=3' || fail "choosing the right button did not reach the options file"
    expect_stroke_found 3
    [ "$(xprop -id "$main" _NET_WM_ICON | md5sum)" != "$off_icon" ] || fail "the icon still says the capture is stopped"
    ;;
*)
    echo "options: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
kill -TERM "$app_pid"
wait_exit
echo "ok ($scenario)"
