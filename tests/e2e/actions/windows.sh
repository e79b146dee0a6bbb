#!/usr/bin/env bash
# Window commands on real client windows under openbox: maximise/restore, minimise, close,
# show desktop and back, cascade and tiling, and nothing at all over the program's own window.
source "$(dirname "$0")/common.sh"

start_sink one
one=$SINK_ID
point_at "$one"

run_action --main-window "$one" 'C:Agrandir'
sleep 0.3
net_state "$one" | grep -q MAXIMIZED && fail "a command over the main window ran"

run_action 'C:Agrandir'
wait_until 30 sh -c "xprop -id $one _NET_WM_STATE | grep -q MAXIMIZED_VERT" || fail "Agrandir did not maximise"
net_state "$one" | grep -q MAXIMIZED_HORZ || fail "Agrandir maximised one way only"
run_action 'C:Agrandir'
wait_until 30 sh -c "! xprop -id $one _NET_WM_STATE | grep -q MAXIMIZED" || fail "second Agrandir did not restore"

run_action 'C:Diminuer'
wait_until 30 sh -c "xprop -id $one _NET_WM_STATE | grep -q HIDDEN" || fail "Diminuer did not minimise"
# Minimised: Agrandir does nothing.
run_action 'C:Agrandir'
sleep 0.3
net_state "$one" | grep -q MAXIMIZED && fail "Agrandir acted on a minimised window"
xdotool windowactivate --sync "$one" >/dev/null 2>&1 || wmctrl -i -a "$one"
wait_until 30 sh -c "! xprop -id $one _NET_WM_STATE | grep -q HIDDEN" || fail "could not bring the window back"

# One dispatcher for both strokes: it remembers that the desktop is shown.
coproc DRIVER { exec "$QS_DRIVER" -; }
started+=($DRIVER_PID)
echo 'C:Bureau' >&"${DRIVER[1]}"
read -r -t 10 reply <&"${DRIVER[0]}" || fail "the driver did not answer"
wait_until 30 sh -c "xprop -root _NET_SHOWING_DESKTOP | grep -q '= 1'" || fail "Bureau did not show the desktop"
echo 'C:Bureau' >&"${DRIVER[1]}"
read -r -t 10 reply <&"${DRIVER[0]}" || fail "the driver did not answer"
wait_until 30 sh -c "xprop -root _NET_SHOWING_DESKTOP | grep -q '= 0'" || fail "second Bureau did not bring the windows back"

start_sink two
two=$SINK_ID
start_sink three
three=$SINK_ID
read -r _ _ wx wy ww wh < <(xprop -root _NET_WORKAREA | tr -d ',' | awk '{print $1, $2, $3, $4, $5, $6}')

# The frame rectangles of the three windows, "x y w h" a line.
rects() {
    local w
    for w in "$one" "$two" "$three"; do outer "$w"; done
}

# tiled H|V: the three windows are strips of the work area, across (H) or side by side (V).
# Sets what to the rectangles seen (a window manager moves them one by one: callers wait).
tiled() {
    local dir=$1 x y cw ch all
    all=$(rects)
    what=$(echo "$all" | sed 's/.*/ [&]/' | tr -d '\n')
    while read -r x y cw ch; do
        if [ "$dir" = H ]; then
            near "$x" "$wx" && near "$cw" "$ww" && near "$ch" $((wh / 3)) || return 1
        else
            near "$y" "$wy" && near "$ch" "$wh" && near "$cw" $((ww / 3)) || return 1
        fi
    done <<<"$all"
    # Three different strips.
    [ "$(echo "$all" | sort -u | wc -l)" = 3 ]
}

# The three windows cascade from the work area's corner, 32 pixels apart, at two thirds of its
# size; sets what to their offsets and sizes.
cascaded() {
    local x y cw ch all offsets=""
    all=$(rects)
    what=""
    while read -r x y cw ch; do
        what="$what $((x - wx)),$((y - wy)) ${cw}x$ch"
        offsets="$offsets $((x - wx)),$((y - wy))"
    done <<<"$all"
    while read -r x y cw ch; do
        near "$cw" $((ww * 2 / 3)) && near "$ch" $((wh * 2 / 3)) || return 1
    done <<<"$all"
    [ "$(echo "$offsets" | tr ' ' '\n' | sort -n | tr '\n' ' ')" = " 0,0 32,32 64,64 " ]
}

run_action 'C:Horizontal'
wait_until 50 tiled H || fail "Horizontal gave$what"
run_action 'C:Vertical'
wait_until 50 tiled V || fail "Vertical gave$what"
run_action 'C:Cascade'
wait_until 50 cascaded || fail "Cascade gave$what"

point_at "$three"
run_action 'C:Fermer'
wait_until 50 sh -c "! xdotool search --name '^three\$'" || fail "Fermer did not close the window"
echo "windows: ok"
