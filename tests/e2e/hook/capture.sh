#!/usr/bin/env bash
# Desktop checks of the right-button capture, run inside tests/e2e/xdesktop.sh:
#   capture.sh <scenario>
# The probe (qs_hook_probe) prints the notifications it receives; the witness
# (qs_click_witness) prints what an ordinary application under the pointer receives.
set -euo pipefail

scenario=${1:?usage: capture.sh scenario}
here=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/tests/e2e/hook
probe_bin=$here/qs_hook_probe
witness_bin=$here/qs_click_witness
for tool in xdotool xwininfo xkill; do
    command -v "$tool" >/dev/null || { echo "capture: $tool is missing" >&2; exit 1; }
done

work_prefix=qs-capture notice_tenths=50 quiet_seconds=0.4
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/../capture-checks.sh"

start_probe() { # name args...
    local name=$1
    shift
    mkfifo "$work/$name.in"
    # Appending, so that a test may empty the file between two checks.
    "$probe_bin" "$@" <"$work/$name.in" >>"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    exec 7>"$work/$name.in"
}

start_witness() { # args...
    "$witness_bin" "$@" >"$work/witness.out" 2>&1 &
    pids+=($!)
}

# A right drag across the witness reaches it whole (press, motion, release); $1 says which.
expect_witness_drag() {
    right_drag $((cx - 100)) "$cy" 20 10 0
    wait_in "$work/witness.out" '^release 3' || fail "$1 did not reach the witness"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge 10 ] || fail "the witness got no drag ($1)"
}

expect_ready() {
    wait_in "$work/probe.out" '^(ready|refused)' || fail "the probe did not start"
    grep -q '^ready' "$work/probe.out" || fail "capture refused: $(cat "$work/probe.out")"
}

witness_ready() {
    # A loaded machine (the package test packs beside it) can take seconds to map a window: wait
    # as long as it takes within reason; a window that never maps still fails.
    wait_in "$work/witness.out" '^mapped' 1 200 || fail "the witness window did not map"
    read -r _ wx wy ww wh < <(grep -m1 '^mapped' "$work/witness.out")
    cx=$((wx + ww / 2))
    cy=$((wy + wh / 2))
}

case "$scenario" in
stroke | stroke-shown)
    [ "$scenario" = stroke ] && start_probe probe || start_probe probe --show
    expect_ready
    right_drag 300 300 40 5 3
    expect_stroke 20
    line=$(grep -m1 '^stroke ' "$work/probe.out")
    first=$(echo "$line" | awk '{print $3}')
    last=$(echo "$line" | awk '{print $NF}')
    [ "$first" = "300,300" ] || fail "first point $first, expected 300,300"
    [ "$last" = "500,420" ] || fail "last point $last, expected 500,420"
    ;;
paused)
    # A hand that stops for a while in the middle of a stroke and goes on: every place before
    # and after the pause is reported, and the release still ends the stroke at once.
    start_probe probe
    expect_ready
    steps=(mousemove 300 300 mousedown 3 sleep 0.05)
    for i in $(seq 1 10); do steps+=(mousemove $((300 + i * 7)) 300); done
    steps+=(sleep 0.3)
    for i in $(seq 1 10); do steps+=(mousemove 370 $((300 + i * 7))); done
    xdotool "${steps[@]}" mouseup 3
    expect_stroke 21
    expected="300,300"
    for i in $(seq 1 10); do expected+=" $((300 + i * 7)),300"; done
    for i in $(seq 1 10); do expected+=" 370,$((300 + i * 7))"; done
    [ "$(grep -m1 '^stroke ' "$work/probe.out" | cut -d' ' -f3-)" = "$expected" ] || fail "points differ"
    ;;
locks)
    # Num Lock and Caps Lock add modifier bits to every press: capture must not depend on them.
    start_probe probe
    expect_ready
    xdotool key Num_Lock key Caps_Lock
    xset q | grep -q "Caps Lock: *on.*Num Lock: *on" || fail "the lock keys did not switch on"
    right_drag 300 300 30 5 5
    expect_stroke 15
    ;;
real)
    # Human strokes replayed move by move: the capture must report exactly the places the
    # pointer went through, in order (no event lost, none merged, the release not doubled).
    data=${QS_UNISTROKE_DIR:-${QS_SOURCE_DIR:-.}/../shared/data/unistroke}
    [ -d "$data" ] || skip_test "$scenario: no real strokes in $data (set QS_UNISTROKE_DIR)"
    start_probe probe
    expect_ready
    for sample in s02/medium/star01 s05/medium/pigtail03 s08/medium/circle05 s10/medium/question_mark02; do
        [ -f "$data/$sample.xml" ] || fail "missing sample $sample"
        mapfile -t places < <(grep -o 'X="[0-9]*" Y="[0-9]*"' "$data/$sample.xml" |
            awk -F'"' '{p = ($2 + 200) "," ($4 + 200); if (p != last) print p; last = p}')
        : >"$work/probe.out"
        moves=()
        for p in "${places[@]:1}"; do moves+=(mousemove "${p%,*}" "${p#*,}"); done
        xdotool mousemove "${places[0]%,*}" "${places[0]#*,}"
        xdotool mousedown 3
        sleep 0.05
        xdotool "${moves[@]}" mouseup 3
        wait_in "$work/probe.out" '^stroke ' || fail "no stroke notice for $sample"
        reported=$(grep -m1 '^stroke ' "$work/probe.out" | cut -d' ' -f3-)
        [ "$reported" = "${places[*]}" ] || fail "$sample: reported points differ from the ${#places[@]} replayed"
    done
    ;;
click)
    start_witness
    witness_ready
    start_probe probe
    expect_ready
    # A still click, then one with a two-pixel tremble: both are clicks for the application.
    xdotool mousemove "$cx" "$cy" click 3
    wait_in "$work/witness.out" '^release 3' || fail "the witness got no right click"
    xdotool mousemove "$cx" "$cy" mousedown 3
    sleep 0.05
    xdotool mousemove $((cx + 2)) $((cy + 1)) mouseup 3
    wait_in "$work/witness.out" '^release 3' 2 &&
        [ "$(lines_in "$work/witness.out" '^press 3')" = 2 ] || fail "the trembling click did not reach the witness"
    expect_no_stroke
    # Capture is still on afterwards.
    right_drag 300 600 30 6 0
    expect_stroke 15
    ;;
ctrl)
    start_witness
    witness_ready
    start_probe probe
    expect_ready
    xdotool keydown ctrl
    wait_in "$work/probe.out" '^down 17' || fail "no Ctrl down notice"
    right_drag $((cx - 100)) "$cy" 20 10 0
    xdotool keyup ctrl
    wait_in "$work/probe.out" '^up 17' || fail "no Ctrl up notice"
    wait_in "$work/witness.out" '^release 3' || fail "the witness got no release"
    grep -q '^press 3' "$work/witness.out" || fail "the witness got no press"
    [ "$(grep -c '^motion' "$work/witness.out")" -ge 10 ] || fail "the witness got no drag"
    expect_no_stroke
    ;;
ctrl-mid-stroke)
    start_probe probe
    expect_ready
    xdotool mousemove 300 300 mousedown 3
    sleep 0.05
    for i in $(seq 1 15); do xdotool mousemove $((300 + i * 6)) 300; done
    xdotool keydown ctrl
    wait_in "$work/probe.out" '^down 17' || fail "no Ctrl down notice"
    for i in $(seq 1 15); do xdotool mousemove $((390 + i * 6)) 300; done
    xdotool mouseup 3 keyup ctrl
    expect_no_stroke
    # Nothing stays grabbed: the pointer moves, and the next stroke is captured.
    xdotool mousemove 123 456
    [ "$(xdotool getmouselocation | awk '{print $1 $2}')" = "x:123y:456" ] || fail "the pointer is stuck"
    right_drag 300 600 30 6 0
    expect_stroke 15
    ;;
suspended)
    start_witness
    witness_ready
    start_probe probe
    expect_ready
    echo "stop 1" >&7
    wait_in "$work/probe.out" '^stopped 1' || fail "DLL_STOP(1) did not return"
    expect_witness_drag "the suspended drag"
    expect_no_stroke
    echo "stop 0" >&7
    wait_in "$work/probe.out" '^stopped 0' || fail "DLL_STOP(0) did not return"
    right_drag 300 600 30 6 0
    expect_stroke 15
    ;;
shift)
    start_witness
    witness_ready
    start_probe probe --relay
    expect_ready
    # Shift typed outside a stroke is not relayed: capture stays on.
    xdotool key shift+a
    right_drag 300 600 30 6 0
    expect_stroke 15
    grep -q '^down 16' "$work/probe.out" && fail "Shift outside a stroke was relayed"
    # Shift during a stroke abandons it and the probe, like the main window, suspends capture.
    : >"$work/probe.out"
    xdotool mousemove 300 300 mousedown 3
    sleep 0.05
    for i in $(seq 1 15); do xdotool mousemove $((300 + i * 6)) 300; done
    xdotool keydown shift
    wait_in "$work/probe.out" '^down 16' || fail "no Shift notice during the stroke"
    xdotool mouseup 3 keyup shift
    expect_no_stroke
    released=$(lines_in "$work/witness.out" '^release 3')
    right_drag $((cx - 100)) "$cy" 20 10 0
    wait_in "$work/witness.out" '^release 3' $((released + 1)) || fail "the drag after Shift did not pass through"
    expect_no_stroke
    ;;
middle)
    # With the middle button as gesture button, a middle drag is a stroke and a middle click
    # reaches the application; the right button is left to the application entirely.
    start_witness
    witness_ready
    start_probe probe --button 2
    expect_ready
    button_drag 2 "$cx" "$cy" 20 5 0
    expect_stroke 15
    grep -q '^press 2' "$work/witness.out" && fail "the middle stroke reached the witness"
    xdotool mousemove "$cx" "$cy" click 2
    wait_in "$work/witness.out" '^release 2' || fail "the middle click did not reach the witness"
    : >"$work/probe.out"
    expect_witness_drag "the right drag"
    expect_no_stroke
    # Changed while running: a side button takes over and the middle one is let go.
    echo "button 8" >&7
    wait_in "$work/probe.out" '^button 8' || fail "the gesture button was not changed"
    button_drag 8 "$cx" "$cy" 20 5 0
    expect_stroke 15
    : >"$work/witness.out"
    xdotool mousemove "$cx" "$cy" click 2 click 8
    wait_in "$work/witness.out" '^release 8' || fail "the side-button click did not reach the witness"
    grep -q '^release 2' "$work/witness.out" || fail "the middle click did not reach the witness"
    # Held by another program: refused and told, capture off; the next button taken brings it back.
    "$witness_bin" --grab 9 >"$work/grabber.out" 2>&1 &
    pids+=($!)
    wait_in "$work/grabber.out" '^grabbed' || fail "the other grabber did not start"
    : >"$work/probe.out"
    echo "button 9" >&7
    wait_in "$work/probe.out" '^refused: options' || fail "a button held elsewhere was taken"
    wait_in "$work/probe.out" '^failed: Un autre programme tient ce bouton' || fail "no notice for the button held elsewhere"
    echo "button 2" >&7
    wait_in "$work/probe.out" '^button 2' || fail "the middle button was not taken back"
    button_drag 2 "$cx" "$cy" 20 5 0
    expect_stroke 15
    # Out of range: refused, nothing grabbed.
    "$probe_bin" --button 1 >"$work/refused.out" 2>&1 </dev/null && fail "button 1 was taken"
    grep -q '^refused: options' "$work/refused.out" || fail "no refusal for button 1"
    ;;
excluded)
    # A window whose class is excluded gets the button as if Quillstorm were not there; a stroke
    # elsewhere is still a stroke.
    start_witness
    witness_ready
    start_probe probe --exclude QsClickWitness
    expect_ready
    expect_witness_drag "the drag over the excluded window"
    expect_no_stroke
    : >"$work/witness.out"
    xdotool mousemove "$cx" "$cy" click 3
    wait_in "$work/witness.out" '^release 3' || fail "the click on the excluded window did not reach it"
    [ "$(grep -c '^press 3' "$work/witness.out")" = 1 ] || fail "the click reached the excluded window twice"
    right_drag 100 150 30 6 0
    expect_stroke 15
    ;;
fullscreen)
    # Left to a fullscreen window only when asked for.
    start_witness --fullscreen
    wait_in "$work/witness.out" '^mapped' || fail "the witness window did not map"
    for ((i = 0; i < 50; i++)); do
        xprop -name qs-click-witness _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN && break
        sleep 0.1
    done
    start_probe probe --fullscreen
    expect_ready
    cx=640 cy=512
    expect_witness_drag "the drag over the fullscreen window"
    expect_no_stroke
    echo quit >&7
    wait_in "$work/probe.out" '^ended' || fail "the first probe did not end"
    : >"$work/probe.out"
    rm "$work/probe.in"
    start_probe probe
    expect_ready
    right_drag 300 300 30 6 0
    expect_stroke 15
    ;;
hold)
    # A press held still for the delay becomes the application's: the witness gets the press
    # where it happened, then the drag and the release, and no stroke is reported. A tremble
    # within the click radius does not count as moving.
    start_witness
    witness_ready
    start_probe probe --hold 300
    expect_ready
    xdotool mousemove "$cx" "$cy" mousedown 3
    sleep 0.1
    xdotool mousemove $((cx + 2)) $((cy + 1))
    sleep 0.6
    for i in $(seq 1 15); do xdotool mousemove $((cx + i * 6)) "$cy"; done
    xdotool mouseup 3
    wait_in "$work/witness.out" '^release 3' || fail "the held press did not reach the witness"
    grep -q "^press 3 $cx $cy\$" "$work/witness.out" || fail "the press was not replayed where it happened"
    [ "$(lines_in "$work/witness.out" '^motion')" -ge 10 ] || fail "the witness got no drag after the hold"
    expect_no_stroke
    # The same from the mouse itself: the server's count of the button is the device's, not the
    # test device's that xdotool presses with.
    : >"$work/witness.out"
    xdotool mousemove "$cx" "$cy"
    "$here/qs_device_button" press 3 || fail "the server's mouse cannot be pressed"
    sleep 0.6
    for i in $(seq 1 15); do xdotool mousemove $((cx + i * 6)) "$cy"; done
    "$here/qs_device_button" release 3
    wait_in "$work/witness.out" '^release 3' || fail "the mouse's held press did not reach the witness"
    grep -q "^press 3 $cx $cy\$" "$work/witness.out" || fail "the mouse's press was not replayed where it happened"
    [ "$(lines_in "$work/witness.out" '^motion')" -ge 10 ] || fail "the witness got no drag after the mouse's hold"
    expect_no_stroke
    # Drawn at once, or pausing only after it has moved, a stroke stays a stroke and the witness
    # gets none of it; a quick click is still a click.
    : >"$work/witness.out"
    right_drag $((cx - 100)) "$cy" 20 10 0
    expect_stroke 15
    : >"$work/probe.out"
    steps=(mousemove $((cx - 100)) "$cy" mousedown 3 sleep 0.05)
    for i in $(seq 1 10); do steps+=(mousemove $((cx - 100 + i * 7)) "$cy"); done
    steps+=(sleep 0.6)
    for i in $(seq 1 10); do steps+=(mousemove $((cx - 30)) $((cy + i * 7))); done
    xdotool "${steps[@]}" mouseup 3
    expect_stroke 15
    grep -q '^press 3' "$work/witness.out" && fail "a stroke reached the witness"
    xdotool mousemove "$cx" "$cy" click 3
    wait_in "$work/witness.out" '^release 3' || fail "the quick click did not reach the witness"
    [ "$(lines_in "$work/witness.out" '^press 3')" = 1 ] || fail "the quick click reached the witness twice"
    ;;
second)
    start_probe probe
    expect_ready
    "$probe_bin" >"$work/second.out" 2>&1 </dev/null && fail "a second capture started"
    grep -q '^refused: Quillstorm est déjà lancé' "$work/second.out" || fail "no clear refusal"
    right_drag 300 300 30 5 5
    expect_stroke 15
    ;;
busy)
    start_witness --grab
    wait_in "$work/witness.out" '^grabbed' || fail "the other grabber did not start"
    "$probe_bin" >"$work/probe.out" 2>&1 </dev/null && fail "capture started while another program holds the button"
    grep -q '^refused: Un autre programme tient déjà le bouton droit' "$work/probe.out" || fail "no clear refusal"
    xdotool mousemove 200 200 click 1 mousemove 220 230
    [ "$(xdotool getmouselocation | awk '{print $1 $2}')" = "x:220y:230" ] || fail "the pointer is stuck"
    ;;
resume-busy)
    # Another program takes the button while capture is suspended: resuming says so, and a
    # later resume succeeds once the button is free again.
    start_probe probe
    expect_ready
    echo "stop 1" >&7
    wait_in "$work/probe.out" '^stopped 1' || fail "DLL_STOP(1) did not return"
    start_witness --grab
    grabber=${pids[-1]}
    wait_in "$work/witness.out" '^grabbed' || fail "the other grabber did not start"
    echo "stop 0" >&7
    wait_in "$work/probe.out" '^failed: Un autre programme tient le bouton droit' || fail "no message on resume"
    kill "$grabber"
    wait "$grabber" 2>/dev/null || true
    : >"$work/probe.out"
    echo "stop 0" >&7
    wait_in "$work/probe.out" '^stopped 0' || fail "DLL_STOP(0) did not return"
    right_drag 300 300 30 5 5
    expect_stroke 15
    ;;
burst)
    # Strokes and clicks with no pause at all between them, in one xdotool run: every click
    # must reach the application under the pointer and every stroke must be reported, however
    # a release and the next press crowd the replay of a click. The witness is unmanaged: the
    # window manager's click-to-focus grab is synchronous, and the server loses part of a burst
    # that arrives while such a grab holds the pointer, even without Quillstorm.
    start_witness --unmanaged
    witness_ready
    start_probe probe
    expect_ready
    rounds=300
    steps=(mousemove "$cx" "$cy")
    for ((r = 0; r < rounds; r++)); do
        # A stroke out and back, a click 0 ms after its release, a second click 0 ms after the
        # first, the next stroke 0 ms after that (xdotool's click command would wait 100 ms).
        steps+=(mousedown 3)
        for i in 8 16 24 16 8 0; do steps+=(mousemove $((cx + i)) $((cy + i))); done
        steps+=(mouseup 3 mousedown 3 mouseup 3 mousedown 3 mouseup 3)
    done
    xdotool "${steps[@]}"
    clicks=$((2 * rounds))
    wait_in "$work/witness.out" '^release 3' "$clicks" && wait_in "$work/probe.out" '^down 67' "$rounds" || true
    sleep 0.3
    presses=$(lines_in "$work/witness.out" '^press 3')
    releases=$(lines_in "$work/witness.out" '^release 3')
    strokes=$(lines_in "$work/probe.out" '^down 67')
    [ "$presses" = "$clicks" ] && [ "$releases" = "$clicks" ] && [ "$strokes" = "$rounds" ] ||
        fail "$presses presses, $releases releases for $clicks clicks; $strokes strokes of $rounds"
    ;;
lost)
    start_witness
    witness_ready
    start_probe probe
    expect_ready
    owner=$(xwininfo -root -tree | awk '/"Quillstorm capture"/ && !found {print $1; found = 1}')
    [ -n "$owner" ] || fail "the capture's own window was not found"
    xkill -id "$owner" >/dev/null
    wait_in "$work/probe.out" '^failed: La connexion au serveur X est perdue' || fail "no message for the lost connection"
    kill -0 "${pids[-1]}" || fail "the probe died with the capture's connection"
    xdotool mousemove "$cx" "$cy" click 3
    wait_in "$work/witness.out" '^release 3' || fail "a grab was left behind"
    echo quit >&7
    wait_in "$work/probe.out" '^ended' || fail "EndHook after the loss did not return"
    ;;
*)
    echo "capture: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
