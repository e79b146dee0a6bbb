#!/usr/bin/env bash
# Cascade and tiling on two monitors side by side: each monitor arranges its own windows inside
# its own part of the work area, and no window is left across the seam.
source "$(dirname "$0")/common.sh"

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
half=$((sw / 2))
xrandr --setmonitor left "$half/200x$sh/300+0+0" screen >/dev/null
xrandr --setmonitor right "$half/200x$sh/300+$half+0" none >/dev/null
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"
read -r _ _ wx wy ww wh < <(xprop -root _NET_WORKAREA | tr -d ',' | awk '{print $1, $2, $3, $4, $5, $6}')
[ "$wx" = 0 ] && [ "$ww" = "$sw" ] || fail "unexpected work area $wx $wy $ww $wh"

start_sink a
a=$SINK_ID
start_sink b
b=$SINK_ID
start_sink c
c=$SINK_ID
# a and b on the left monitor, c on the right one.
xdotool windowmove "$a" 40 60
xdotool windowmove "$b" 100 200
xdotool windowmove "$c" $((half + 50)) 80
on_left() { read -r x _ w _ < <(outer "$1"); [ $((x + w / 2)) -lt "$half" ]; }
on_right() { read -r x _ w _ < <(outer "$1"); [ $((x + w / 2)) -ge "$half" ]; }
wait_until 30 on_left "$a" && wait_until 30 on_left "$b" && wait_until 30 on_right "$c" ||
    fail "could not place the windows: a $(outer "$a") b $(outer "$b") c $(outer "$c")"

# placed ID X Y W H: the window's frame fills that rectangle (within 2 pixels).
placed() {
    local x y w h
    read -r x y w h < <(outer "$1")
    near "$x" "$2" && near "$y" "$3" && near "$w" "$4" && near "$h" "$5"
}
# expect LAYOUT "ID X Y W H"...: each window ends where it should.
expect() {
    local layout=$1 wanted
    shift
    for wanted in "$@"; do
        # shellcheck disable=SC2086
        wait_until 50 placed $wanted ||
            fail "$layout: got a [$(outer "$a")] b [$(outer "$b")] c [$(outer "$c")], wanted $*"
    done
}

# Stacking order bottom first: a, b, c (each new window on top).
run_action 'C:Horizontal'
expect Horizontal "$a $wx $wy $half $((wh / 2))" "$b $wx $((wy + wh / 2)) $half $((wh - wh / 2))" \
    "$c $half $wy $half $wh"
run_action 'C:Vertical'
expect Vertical "$a $wx $wy $((half / 2)) $wh" "$b $((half / 2)) $wy $((half - half / 2)) $wh" \
    "$c $half $wy $half $wh"
run_action 'C:Cascade'
expect Cascade "$a $wx $wy $((half * 2 / 3)) $((wh * 2 / 3))" "$b 32 $((wy + 32)) $((half * 2 / 3)) $((wh * 2 / 3))" \
    "$c $half $wy $((half * 2 / 3)) $((wh * 2 / 3))"
echo "monitors: ok"
