#!/usr/bin/env bash
# Opens and closes every window of the running program once, as a user would, for the desktop
# benchmark's memory figure: the main window (a second start shows it), its help and About
# panels, the Actions window of the patron at the list's top-left, the options window; then the
# main window goes back to the notification area. Needs xdotool and xprop.
#   window-tour.sh <program>
set -euo pipefail
program=${1:?usage: window-tour.sh <program>}
. "$(dirname "$0")/../../tests/e2e/lib.sh"

fail() {
    echo "window-tour: $*" >&2
    exit 1
}

# Clicks the main window at a point given in its twips (15 to a pixel).
click_twips() {
    xdotool mousemove $((wx + $1 / 15)) $((wy + $2 / 15)) click 1
    sleep 0.3
}

"$program" --show
win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) || fail "no main window"
wait_opaque "$win" || fail "the main window's fade-in did not end"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# "A" (help) rolls a while and is turned off; "?" (About) animates and is turned off.
click_twips 3930 3240
sleep 1.5
click_twips 3930 3240
click_twips 3690 3240
sleep 1.5
click_twips 3690 3240

xdotool mousemove $((wx + 40)) $((wy + 40)) click --repeat 2 --delay 80 1
actions=$(timeout 10 xdotool search --sync --onlyvisible --name '^Actions$' | head -1) || fail "no Actions window"
wait_opaque "$actions" || fail "the Actions window's fade-in did not end"
xdotool windowactivate --sync "$actions" 2>/dev/null || true
xdotool key Escape
wait_gone '^Actions$' 30 || fail "Escape did not close the Actions window"

"$program" --options
options=$(timeout 10 xdotool search --sync --onlyvisible --name '^Réglages$' | head -1) || fail "no options window"
wait_opaque "$options" || fail "the options window's fade-in did not end"
eval "$(xdotool getwindowgeometry --shell "$options")"
xdotool mousemove $((X + 484)) $((Y + 8)) click 1
wait_gone '^Réglages$' 30 || fail "the options window did not close"

# The bar's hide button.
click_twips 4760 110
wait_gone '^Quillstorm$' 30 || fail "the main window did not go back to the notification area"
