#!/usr/bin/env bash
# The real program on a headless sway (run inside tests/e2e/sway/swaydesktop.sh), driven by a
# virtual pointer as a user's hand:
#   sway.sh stroke | click | excluded | typing | commands | quit | killed | tray | hold
set -euo pipefail
scenario=${1:?scenario}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
desktop=sway
pointer=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/tests/e2e/sway/qs_virtual_pointer
command -v jq >/dev/null || { echo "sway: jq is missing" >&2; exit 1; }
. "$here/../wayland/scenario.sh"
fail_logs+=(sink.keys)
desktop_state() {
    echo "--- sway tree"
    swaymsg -t get_tree | jq -c '.. | objects | select(.pid? != null) | {id, app_id, name, focused, fullscreen_mode, rect}'
}

# A mouse stays plugged in for the whole test, as on a user's desktop: without any pointer device
# the seat loses its pointer between two hands, and a press that a new hand sends at once reaches
# a window before it has its pointer again.
mkfifo "$work/mouse"
"$pointer" <"$work/mouse" >"$work/mouse.out" 2>&1 &
helpers+=($!)
exec 5>"$work/mouse"
echo "sleep 0" >&5
wait_in "$work/mouse.out" '^done' 1 50 || { echo "sway: the resting mouse did not plug in" >&2; exit 1; }

focused_workspace() { swaymsg -t get_workspaces | jq -r '.[] | select(.focused) | .name'; }
export -f focused_workspace

# The views of sway's tree, one JSON object a line.
views() { swaymsg -t get_tree | jq -c '.. | objects | select(.type? == "con" or .type? == "floating_con") | select(.pid? != null)'; }
view_of() { views | jq -c "select(.app_id == \"$1\")" | head -1; }
has_view() { [ -n "$(view_of "$1")" ]; }

app_started() {
    # The start-up shows the window a moment, then it goes (to the tray): a stroke drawn before
    # that would find the windows tiled with it.
    wait_for 50 sh -c "swaymsg -t get_tree | grep -q '\"name\": \"Quillstorm\"'" || true
    wait_for 100 sh -c "! swaymsg -t get_tree | grep -q '\"name\": \"Quillstorm\"'" || true
}

start_witness() {
    run_witness "${1:-qs-witness}" "$work/witness.out"
    wait_for 50 has_view "${1:-qs-witness}" || fail "sway does not show the witness"
}

case "$scenario" in
stroke) scenario_stroke ;;
click)
    # A right click without a stroke reaches the window under the pointer; the left button is
    # never touched; Ctrl is not needed for that, the capture never saw the left button.
    write_l_patron "T:x"
    start_witness
    start_app
    clicks_reach_window
    [ ! -s "$QS_STATUS_LOG" ] || ! grep -q "retrouvé\|inconnu" "$QS_STATUS_LOG" || fail "a click was taken for a stroke"
    ;;
excluded)
    # A stroke over an excluded application is the application's: its press, motion and release.
    write_l_patron "T:x"
    printf '[Capture]\nExcludedClasses=qs-excluded\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_witness qs-excluded
    start_app
    draw_l 100 100
    window_had_it "stroke over the excluded window" 20
    # The button is the gestures' again afterwards: a stroke where no excluded window lies
    # (the bare workspace once the window is gone) is recognised.
    kill "$witness_pid"
    wait_for 50 sh -c "! swaymsg -t get_tree | grep -q qs-excluded" || fail "the witness did not go"
    draw_l 100 100
    recognised || fail "after the excluded window, the L was not recognised"
    ;;
typing)
    # "T:" text with accents and a character no US key has, typed into a Qt window on Wayland.
    typing_patron
    "$sink" sink "$work/sink.txt" "$work/sink.keys" >/dev/null 2>&1 &
    helpers+=($!)
    wait_for 100 has_view qs_text_sink || wait_for 50 sh -c "swaymsg -t get_tree | grep -q '\"name\": \"sink\"'" ||
        fail "the text window did not show"
    start_app
    # Without a bar's tray the program says so in a box, which has the focus: the user closes it.
    wait_for 50 sh -c "swaymsg -t get_tree | jq -e '.. | objects | select(.type? == \"floating_con\" and .app_id? == \"org.quillstorm.Quillstorm\")' >/dev/null" &&
        swaymsg '[app_id="org.quillstorm.Quillstorm" floating] kill' >/dev/null
    swaymsg '[app_id="qs_text_sink"] focus' >/dev/null
    draw_l 100 100
    recognised || fail "the L was not recognised"
    text_arrived
    ;;
commands)
    # Each window command, seen in sway's own tree. The program is started afresh for each one,
    # with the L bound to it, and ended with --quit.
    start_witness
    command_stroke() {
        write_l_patron "C:$1"
        : >"$QS_STATUS_LOG"
        start_app
        draw_l 100 100
        recognised || fail "the L of C:$1 was not recognised"
    }
    witness_is() { wait_for 50 bash -c "$1"; }
    in_tree() { swaymsg -t get_tree | jq -e "$1" >/dev/null; }
    export -f in_tree
    command_stroke Agrandir
    witness_is 'in_tree "..|objects|select(.app_id? == \"qs-witness\" and .fullscreen_mode == 1)"' ||
        fail "Agrandir did not make the window fullscreen"
    # Over a fullscreen window the button is the window's (sway gives it the pointer over any
    # overlay): the stroke reaches it whole.
    draw_l 100 100
    wait_in "$work/witness.out" '^release 3' || fail "a stroke over the fullscreen window did not reach it"
    grep -q '^press 3 ' "$work/witness.out" || fail "the press over the fullscreen window did not reach it"
    quit_app
    swaymsg '[app_id="qs-witness"] fullscreen disable' >/dev/null
    command_stroke Diminuer
    witness_is 'in_tree "..|objects|select(.name? == \"__i3_scratch\")|..|objects|select(.app_id? == \"qs-witness\")"' ||
        fail "Diminuer did not put the window in the scratchpad"
    quit_app
    swaymsg '[app_id="qs-witness"] scratchpad show, floating disable' >/dev/null
    command_stroke Cascade
    witness_is 'in_tree "..|objects|select(.type? == \"floating_con\" and .app_id? == \"qs-witness\")"' ||
        fail "Cascade did not float the window"
    quit_app
    # A second window to tile with.
    "$witness" qs-witness-2 >/dev/null 2>&1 &
    second=$!
    helpers+=($second)
    wait_for 50 has_view qs-witness-2 || fail "sway does not show the second witness"
    command_stroke Horizontal
    # One above the other: as wide as the screen, half as high.
    witness_is 'in_tree "..|objects|select(.type? == \"con\" and .app_id? == \"qs-witness\" and .rect.width > 1200 and .rect.height < 500)"' ||
        fail "Horizontal did not put the windows one above the other"
    in_tree '..|objects|select(.type? == "con" and .app_id? == "qs-witness")' || fail "Horizontal left the window floating"
    quit_app
    command_stroke Vertical
    witness_is 'in_tree "..|objects|select(.type? == \"con\" and .app_id? == \"qs-witness\" and .rect.width < 700 and .rect.height > 700)"' ||
        fail "Vertical did not put the windows side by side"
    quit_app
    kill "$second"
    wait_for 50 bash -c '! swaymsg -t get_tree | grep -q qs-witness-2' || fail "the second witness did not go"
    command_stroke Bureau
    witness_is '[ "$(focused_workspace)" = Bureau ]' || fail "Bureau did not show an empty workspace"
    # Drawn again on the bare workspace, Bureau brings back the one left, windows and all.
    next_stroke_pause
    draw_l 100 100
    recognised 2 || fail "the second L of C:Bureau was not recognised"
    witness_is '[ "$(focused_workspace)" = 1 ]' || fail "the second Bureau did not bring the windows back"
    in_tree '..|objects|select(.type? == "workspace" and .name == "1")|..|objects|select(.app_id? == "qs-witness" and .visible)' ||
        fail "the witness is not shown again after the second Bureau"
    quit_app
    command_stroke Fermer
    witness_is '! in_tree "..|objects|select(.app_id? == \"qs-witness\")"' || fail "Fermer did not close the window"
    quit_app
    ;;
quit)
    # Start-up on sway chooses the Wayland platform itself; --quit ends the program and gives the
    # button back.
    write_l_patron "T:x"
    start_witness
    start_app
    started_without_x11
    # The window's fades do not ask Wayland for an opacity it cannot give.
    ! grep -q 'opacity' "$work/app.err" || fail "the fades asked for an opacity: $(grep -m1 opacity "$work/app.err")"
    quit_app
    # The bindings are gone with the program (sway no longer knows them), and nothing of the
    # capture is left between the hand and the window: a right click reaches it at once.
    ! swaymsg 'unbindsym --whole-window button3' >/dev/null 2>&1 || fail "after --quit the binding stayed"
    "$pointer" "move 300 300" "press right" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "after --quit the right button stayed taken"
    grep -q '^press 3 ' "$work/witness.out" || fail "after --quit the right press did not reach the window"
    ;;
killed)
    # A user's own binding of the middle button (a mark and workspace 7, in sway's config) is
    # replaced while the program has that button for gestures; a kill leaves the program's
    # bindings in sway; the next start lifts them, whichever button it takes, and the user's
    # binding is theirs again once no capture has the button.
    [ -n "${QS_SWAY_USER_CONFIG:-}" ] || fail "the user's binding is not in sway's config"
    user_binding_ran() { [ "$(focused_workspace)" = 7 ] && swaymsg -t get_marks | grep -q qs-user; }
    export -f user_binding_ran
    middle_click() { "$pointer" "move 300 300" "press middle" "release middle" "sleep 100"; }
    write_l_patron "T:x"
    printf '[Capture]\nGestureButton=2\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_witness
    start_app
    middle_click
    wait_in "$work/witness.out" '^release 2' || fail "the middle click did not reach the window"
    [ "$(focused_workspace)" = 1 ] || fail "the user's binding ran while the program had the button"
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    # Started again on the right button: the killed one's bindings of the middle button go.
    rm "$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_app
    middle_click
    wait_for 50 bash -c user_binding_ran || fail "the killed program's binding stayed: the user's binding did not run"
    swaymsg 'unmark qs-user; workspace number 1' >/dev/null
    quit_app
    # Started on the middle button and ended: the user's binding is theirs again, whole.
    printf '[Capture]\nGestureButton=2\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_app
    quit_app
    middle_click
    wait_for 50 bash -c user_binding_ran || fail "after --quit the user's binding did not come back whole"
    ;;
tray)
    # swaybar's tray is a Status Notifier host: the program's icon is its item, and the window
    # goes to it at the start; --show brings the window back.
    write_l_patron "T:x"
    start_app
    items() {
        gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
            -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems
    }
    wait_for 50 sh -c "$(declare -f items); items | grep -q StatusNotifierItem" || fail "the bar's tray has no item: $(items 2>&1)"
    program_window() { swaymsg -t get_tree | jq -e '..|objects|select(.app_id? == "org.quillstorm.Quillstorm")' >/dev/null; }
    export -f program_window
    wait_for 50 bash -c '! program_window' || fail "the window did not go to the tray"
    ! grep -q 'zone de notification est absente' "$work/app.err" || fail "the program did not see the bar's tray"
    "$bin" --show || fail "--show failed"
    wait_for 50 bash -c program_window || fail "--show did not bring the window back"
    quit_app
    ;;
hold)
    # "Maintenir pour glisser": a press held still past the hold time is the window's, and so are
    # the drag and the release that follow; a stroke drawn at once is still a gesture.
    write_l_patron "T:x"
    printf '[Capture]\nHoldToDrag=true\nHoldMs=300\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_witness
    start_app
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 600" "drag 400 360 10 10" "release right" "sleep 100"
    window_had_it "held drag" 5
    draw_l 100 100
    recognised || fail "after the held drag, the L was not recognised"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
