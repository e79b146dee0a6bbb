#!/usr/bin/env bash
# Desktop checks of Quillstorm.dll under Wine, in Wine's virtual desktop on the X display that
# scripts/windows.sh started (DISPLAY, WINEPREFIX and WINEPATH come from the test preset):
#   capture.sh <scenario>
# The probe (qs_win_HookProbe.exe) prints the notices it receives; the witness
# (qs_win_ClickWitness.exe) prints what an ordinary Windows application under the pointer gets.
set -euo pipefail

scenario=${1:?usage: capture.sh scenario}
here=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/tests/hook/win32
wine=${QS_WINE:-/usr/lib/wine/wine64}
[ -n "${DISPLAY:-}" ] || { echo "capture: no DISPLAY (run through scripts/windows.sh)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "capture: xdotool is missing" >&2; exit 1; }

work_prefix=qs-wincapture notice_tenths=80 quiet_seconds=0.5
. "$(dirname "$0")/../../e2e/lib.sh"
. "$(dirname "$0")/../../e2e/capture-checks.sh"

start_probe() { # args...
    mkfifo "$work/probe.in"
    "$wine" "$here/qs_win_HookProbe.exe" "$@" <"$work/probe.in" >>"$work/probe.out" 2>"$work/probe.err" &
    pids+=($!)
    exec 7>"$work/probe.in"
    wait_in "$work/probe.out" '^(ready|refused)' || fail "the probe did not start"
    grep -q '^ready' "$work/probe.out" || fail "capture refused: $(cat "$work/probe.out")"
}

start_witness() { # args...
    "$wine" "$here/qs_win_ClickWitness.exe" "$@" >"$work/witness.out" 2>"$work/witness.err" &
    pids+=($!)
    wait_in "$work/witness.out" '^mapped' || fail "the witness window did not appear"
    read -r _ wx wy ww wh < <(grep -m1 '^mapped' "$work/witness.out")
    cx=$((wx + ww / 2))
    cy=$((wy + wh / 2))
}

# Changes the running capture's options (the probe's option arguments); the probe's earlier
# lines are dropped.
set_options() {
    : >"$work/probe.out"
    echo "options $*" >&7
    wait_in "$work/probe.out" '^options 1' || fail "options $* were not taken"
}

# The witness got a drag of button $1 (press, moves, release) $2 times in all (default 1).
expect_witness_drag() {
    local button=$1 times=${2:-1} i
    wait_in "$work/witness.out" "^release $button" || fail "the witness got no release of button $button"
    for ((i = 0; i < 20; i++)); do
        [ "$(grep -c "^release $button" "$work/witness.out")" -ge "$times" ] && break
        sleep 0.1
    done
    [ "$(grep -c "^press $button" "$work/witness.out")" = "$times" ] || fail "the witness got no press of button $button"
    [ "$(grep -c "^release $button" "$work/witness.out")" = "$times" ] || fail "the witness got no release of button $button"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge $((5 * times)) ] || fail "the witness got no drag"
}

# The probe was told of $1 presses taken for strokes, each ended once.
expect_stroke_notices() {
    local begins ends i
    for ((i = 0; i < 20; i++)); do
        begins=$(grep -c '^begin ' "$work/probe.out" || true)
        ends=$(grep -c '^end$' "$work/probe.out" || true)
        [ "$begins" = "$1" ] && [ "$ends" = "$1" ] && return 0
        sleep 0.1
    done
    fail "told of $begins stroke beginnings and $ends ends, expected $1 of each"
}

# Line number of the first line matching $1 in the probe's output (empty when none).
probe_line() { grep -nE -m1 -- "$1" "$work/probe.out" | cut -d: -f1; }

stroke_end() { # first|last
    local line
    line=$(grep -m1 '^stroke ' "$work/probe.out")
    if [ "$1" = first ]; then echo "$line" | awk '{print $3}'; else echo "$line" | awk '{print $NF}'; fi
}

case "$scenario" in
stroke)
    start_probe
    right_drag 300 300 40 5 3
    expect_stroke 20
    [ "$(stroke_end first)" = "300,300" ] || fail "first point $(stroke_end first), expected 300,300"
    [ "$(stroke_end last)" = "500,420" ] || fail "last point $(stroke_end last), expected 500,420"
    # Told where the press was, and that it ended before the stroke is handed over.
    expect_stroke_notices 1
    grep -q '^begin 300,300$' "$work/probe.out" || fail "the stroke began at $(grep -m1 '^begin' "$work/probe.out")"
    [ "$(probe_line '^end$')" -lt "$(probe_line '^down 67')" ] || fail "the end was told after the stroke"
    ;;
long)
    # Far more moves than a stroke keeps: thinned to at most 501, the release point kept exactly.
    # The pauses keep Wine from merging the moves.
    start_probe
    moves=()
    for ((i = 1; i <= 700; i++)); do moves+=(mousemove $((100 + i)) $((100 + i / 2)) sleep 0.003); done
    xdotool mousemove 100 100 sleep 0.05 mousedown 3 sleep 0.05 "${moves[@]}" mousemove 640 480 mouseup 3
    expect_stroke 250
    [ "$(stroke_end first)" = "100,100" ] || fail "first point $(stroke_end first), expected 100,100"
    [ "$(stroke_end last)" = "640,480" ] || fail "last point $(stroke_end last), expected 640,480"
    ;;
click)
    start_witness
    start_probe
    # A still click, then one with a two-pixel tremble: both are clicks for the application.
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 3
    wait_in "$work/witness.out" '^menu' || fail "the witness got no right click"
    xdotool mousemove "$cx" "$cy" sleep 0.05 mousedown 3 sleep 0.05 mousemove $((cx + 2)) $((cy + 1)) mouseup 3
    wait_in "$work/witness.out" '^release 3' 2 &&
        [ "$(grep -c '^press 3' "$work/witness.out")" = 2 ] || fail "the trembling click did not reach the witness"
    expect_no_stroke
    # A click is a captured press too: the trail decides it drew nothing.
    expect_stroke_notices 2
    right_drag 100 600 30 6 0
    expect_stroke 15
    ;;
ctrl)
    start_witness
    start_probe
    xdotool keydown ctrl
    wait_in "$work/probe.out" '^down 17' || fail "no Ctrl down notice"
    right_drag $((cx - 100)) "$cy" 20 10 0
    xdotool keyup ctrl
    wait_in "$work/probe.out" '^up 17' || fail "no Ctrl up notice"
    wait_in "$work/witness.out" '^release 3' || fail "the witness got no release"
    grep -q '^press 3' "$work/witness.out" || fail "the witness got no press"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge 5 ] || fail "the witness got no drag"
    expect_no_stroke
    expect_stroke_notices 0
    ;;
ctrl-mid-stroke)
    # Ctrl abandons the stroke; the release of the abandoned stroke opens no context menu.
    start_witness
    start_probe
    xdotool mousemove "$cx" "$cy" sleep 0.05 mousedown 3 sleep 0.05
    for i in $(seq 1 10); do xdotool mousemove $((cx - 50 + i * 10)) "$cy"; done
    xdotool keydown ctrl
    wait_in "$work/probe.out" '^down 17' || fail "no Ctrl down notice"
    xdotool mousemove $((cx + 60)) "$cy" mouseup 3 keyup ctrl
    wait_in "$work/probe.out" '^up 17' || fail "no Ctrl up notice"
    expect_no_stroke
    grep -qE '^(release 3|menu)' "$work/witness.out" && fail "the abandoned stroke's release reached the witness"
    # Ended when Ctrl abandoned it, not at the release.
    expect_stroke_notices 1
    [ "$(probe_line '^end$')" -lt "$(probe_line '^down 17')" ] || fail "the abandoned stroke was not ended at Ctrl"
    right_drag 100 600 30 6 0
    expect_stroke 15
    ;;
suspended)
    start_witness
    start_probe
    echo "stop 1" >&7
    wait_in "$work/probe.out" '^stopped 1' || fail "DLL_STOP(1) did not return"
    right_drag $((cx - 100)) "$cy" 20 10 0
    wait_in "$work/witness.out" '^release 3' || fail "the suspended drag did not reach the witness"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge 5 ] || fail "the witness got no drag"
    expect_no_stroke
    expect_stroke_notices 0
    echo "stop 0" >&7
    wait_in "$work/probe.out" '^stopped 0' || fail "DLL_STOP(0) did not return"
    right_drag 100 600 30 6 0
    expect_stroke 15
    ;;
shift)
    start_witness
    start_probe --relay
    # Shift typed outside a stroke is not relayed: capture stays on.
    xdotool key shift+a
    right_drag 100 600 30 6 0
    expect_stroke 15
    grep -q '^down 16' "$work/probe.out" && fail "Shift outside a stroke was relayed"
    # Shift during a stroke abandons it and the probe, like the main window, suspends capture.
    : >"$work/probe.out"
    xdotool mousemove 100 300 sleep 0.05 mousedown 3 sleep 0.05
    for i in $(seq 1 15); do xdotool mousemove $((100 + i * 6)) 300; done
    xdotool keydown shift
    wait_in "$work/probe.out" '^down 16' || fail "no Shift notice during the stroke"
    xdotool mouseup 3 keyup shift
    expect_no_stroke
    right_drag $((cx - 100)) "$cy" 20 10 0
    wait_in "$work/witness.out" '^release 3' || fail "the drag after Shift did not pass through"
    expect_no_stroke
    ;;
injected)
    # Input another program injects (SendInput, untagged) is the user's: it makes a stroke.
    start_probe
    "$wine" "$here/qs_win_ClickWitness.exe" --drag 200 200 30 6 4 || fail "the injector failed"
    expect_stroke 15
    [ "$(stroke_end first)" = "200,200" ] || fail "first point $(stroke_end first), expected 200,200"
    [ "$(stroke_end last)" = "380,320" ] || fail "last point $(stroke_end last), expected 380,320"
    ;;
steady)
    # The watch for hooks that Windows dropped must not take busy, then idle, then busy use
    # for a drop: capture stays on and says nothing.
    start_probe
    for round in 1 2 3; do
        moves=()
        for ((i = 1; i <= 100; i++)); do moves+=(mousemove $((200 + i * 3)) $((300 + round * 50)) sleep 0.01); done
        xdotool "${moves[@]}" key shift+a
        sleep 1.5
    done
    grep -q '^failed' "$work/probe.out" && fail "the watch reported a drop"
    right_drag 300 300 30 5 5
    expect_stroke 15
    ;;
second)
    start_probe
    "$wine" "$here/qs_win_HookProbe.exe" >"$work/second.out" 2>&1 </dev/null && fail "a second capture started"
    grep -q '^refused: Quillstorm est déjà lancé' "$work/second.out" || fail "no clear refusal"
    right_drag 300 300 30 5 5
    expect_stroke 15
    echo quit >&7
    wait_in "$work/probe.out" '^ended' || fail "EndHook did not return"
    ;;
middle)
    # The middle button draws; the right one is the application's, for clicks and drags alike.
    start_witness
    start_probe --button 2
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 3
    wait_in "$work/witness.out" '^menu' || fail "the witness got no right click"
    : >"$work/witness.out"
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_witness_drag 3
    expect_no_stroke
    # A middle click without a stroke is replayed as a middle click.
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 2
    wait_in "$work/witness.out" '^release 2' || fail "the middle click did not reach the witness"
    button_drag 2 100 600 30 6 0
    expect_stroke 15
    # A button the capture cannot carry is refused and changes nothing; a new start keeps the
    # middle button.
    : >"$work/probe.out"
    echo "options --button 5" >&7
    wait_in "$work/probe.out" '^options 0: Bouton de geste 5 refusé' || fail "button 5 was not refused clearly"
    echo restart >&7
    wait_in "$work/probe.out" '^restarted 1' || fail "the capture did not start again"
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_witness_drag 3 2
    button_drag 2 100 600 30 6 0
    expect_stroke 15
    ;;
side)
    # Side button 9 (XBUTTON2) draws; side button 8 (XBUTTON1) shares its messages and is left alone.
    start_witness
    start_probe --button 9
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 8
    wait_in "$work/witness.out" '^release 8' || fail "side button 8 did not reach the witness"
    grep -q '^press 8' "$work/witness.out" || fail "the witness got no press of side button 8"
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 9
    wait_in "$work/witness.out" '^release 9' || fail "the click of side button 9 was not replayed"
    expect_no_stroke
    button_drag 9 100 600 30 6 0
    expect_stroke 15
    ;;
excluded)
    # Named by its program (any case, as Windows compares file names) or its window class, the
    # witness keeps the button; everywhere else it still draws; lifting the list takes effect at once.
    start_witness
    start_probe
    set_options --exclude QS_WIN_CLICKWITNESS.EXE
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_witness_drag 3
    expect_no_stroke
    expect_stroke_notices 0
    right_drag 100 600 30 6 0
    expect_stroke 15
    set_options --exclude QsClickWitness --exclude other.exe
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_witness_drag 3 2
    expect_no_stroke
    set_options
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_stroke 15
    [ "$(grep -c '^press 3' "$work/witness.out")" = 2 ] || fail "the witness got a press once no longer excluded"
    ;;
fullscreen)
    start_witness --fullscreen
    start_probe
    right_drag 300 300 30 5 3
    expect_stroke 15
    grep -q '^press 3' "$work/witness.out" && fail "the fullscreen window got the button with the option off"
    set_options --fullscreen
    right_drag 300 300 30 5 3
    expect_witness_drag 3
    expect_no_stroke
    expect_stroke_notices 0
    ;;
hold)
    start_witness
    start_probe --hold 300
    # Held still past the delay, then dragged: the drag is the application's.
    right_drag $((cx - 100)) "$cy" 20 10 0 0.6
    expect_witness_drag 3
    expect_no_stroke
    # Ended at the hand-over: the drag that follows is the application's.
    expect_stroke_notices 1
    # A quick click stays a click, and no late press follows it once the delay has passed.
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 3 sleep 0.6
    [ "$(grep -c '^press 3' "$work/witness.out")" = 2 ] || fail "the click after a hold gave $(grep -c '^press 3' "$work/witness.out") presses in all"
    [ "$(grep -c '^release 3' "$work/witness.out")" = 2 ] || fail "the click after a hold was not replayed"
    # A stroke that moves at once and then rests stays a stroke.
    moves=()
    for ((i = 1; i <= 30; i++)); do moves+=(mousemove $((100 + i * 6)) 600 sleep 0.01); done
    xdotool mousemove 100 600 sleep 0.05 mousedown 3 sleep 0.05 "${moves[@]}" sleep 0.6 mouseup 3
    expect_stroke 15
    ;;
*)
    echo "capture: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
