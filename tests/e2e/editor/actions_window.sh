#!/usr/bin/env bash
# The Actions window opens over the main window's top-left corner at its size, fades in, and
# is screenshotted with the commands shown (build/e2e-shots/actions-window.png).
set -euo pipefail
probe=$1
here=$(dirname "$0")
. "$here/lib.sh"
start_probe "$probe" actions
wait_line '^actions ready '
wid=$(sed -n 's/^actions ready //p' "$log")
info=$(xwininfo -id "$wid")
size=$(echo "$info" | sed -n 's/^  Width: //p')x$(echo "$info" | sed -n 's/^  Height: //p')
at=$(echo "$info" | sed -n 's/^  Absolute upper-left X: *//p'),$(echo "$info" | sed -n 's/^  Absolute upper-left Y: *//p')
# The design's 277 pixels and the row of the actions per application under them.
[ "$size" = 333x317 ] || fail "Actions window is $size, not 333x317"
[ "$at" = 200,150 ] || fail "Actions window is at $at, not over the main window's corner (200,150)"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "Actions window is not kept above others"
# The heading is drawn in pure green: on the screen, not only in the window's own pixels.
# (Anti-aliasing of the narrowed face leaves about 95 pure green pixels.)
green=$(wait_at_least 60 50 green_pixels 273x33+$((200 + 32))+$((150 + 24))) ||
    fail "the Actions heading is not on the screen ($green green pixels)"
shot actions-window
echo "actions window: in place, above others"
