#!/usr/bin/env bash
# Typing texts into a real window: accents, a character no US key has, line breaks, Caps Lock
# left on, Num Lock put back, the clipboard and browser-key commands, and the second of two
# keyboard layouts.
source "$(dirname "$0")/common.sh"

start_sink sink
point_at "$SINK_ID"

run_action 'T:Crème brûlée, ça fait 5 € ½ Ω ł{ENTER}+(abc)~fin'
expected=$'Crème brûlée, ça fait 5 € ½ Ω ł\nABC\nfin'
wait_until 30 sh -c "[ \"\$(cat '$work/sink.txt')\" = \"\$1\" ]" _ "$expected" ||
    fail "typed text arrived as '$(cat "$work/sink.txt")'"

# Caps Lock on must not turn the typed letters upside down.
xdotool key ctrl+a BackSpace
xdotool key Caps_Lock
xset q | grep -q "Caps Lock: *on" || fail "could not switch Caps Lock on"
run_action 'T:Abc é'
wait_until 30 sh -c "[ \"\$(cat '$work/sink.txt')\" = 'Abc é' ]" || fail "with Caps Lock: '$(cat "$work/sink.txt")'"
xset q | grep -q "Caps Lock: *on" || fail "Caps Lock did not stay on"
xdotool key Caps_Lock

# A text that switches Num Lock off leaves it on afterwards.
xdotool key Num_Lock
xset q | grep -q "Num Lock: *on" || fail "could not switch Num Lock on"
run_action 'T:x{NUMLOCK}y'
xset q | grep -q "Num Lock: *on" || fail "Num Lock was not put back"

# Tout + Couper empties the window, Coller brings the text back.
xdotool key ctrl+a BackSpace
run_action 'T:presse-papiers'
wait_until 30 grep -qx 'presse-papiers' "$work/sink.txt" || fail "clipboard text not typed"
run_action 'C:Tout'
run_action 'C:Couper'
wait_until 30 sh -c "[ ! -s '$work/sink.txt' ]" || fail "Couper left '$(cat "$work/sink.txt")'"
run_action 'C:Coller'
run_action 'C:Coller'
wait_until 30 grep -qx 'presse-papierspresse-papiers' "$work/sink.txt" || fail "Coller gave '$(cat "$work/sink.txt")'"
run_action 'C:Tout'
run_action 'C:Copier'
xdotool key End
run_action 'C:Coller'
wait_until 30 grep -qx 'presse-papierspresse-papierspresse-papierspresse-papiers' "$work/sink.txt" ||
    fail "Copier gave '$(cat "$work/sink.txt")'"

# Browser history arrives as its keys (XF86Back, XF86Forward).
: >"$work/sink.keys"
run_action 'C:Précédent'
run_action 'C:Suivant'
wait_until 30 grep -q '^0x1008ff27 ' "$work/sink.keys" || fail "no XF86Forward: $(cat "$work/sink.keys")"
grep -q '^0x1008ff26 ' "$work/sink.keys" || fail "no XF86Back: $(cat "$work/sink.keys")"

# The session lock goes to the login manager (a stand-in on a private bus), not out as a key
# that most desktops bind to nothing; with no login manager the user is told.
dbus-daemon --session --nofork --print-address >"$work/bus" &
started+=($!)
wait_until 50 test -s "$work/bus" || fail "no private bus"
"$QS_LOGIN1" "$(head -1 "$work/bus")" "$work/login1.calls" >"$work/login1.out" &
started+=($!)
wait_until 50 grep -qx ready "$work/login1.out" || fail "the stand-in login manager did not start"
: >"$work/sink.keys"
XDG_SESSION_ID=7 QS_LOGIN1_BUS=$(head -1 "$work/bus") run_action 'C:Session'
wait_until 30 grep -qx 'LockSession 7' "$work/login1.calls" || fail "Session did not ask to lock: $(cat "$work/driver.err")"
! grep -q report "$work/driver.err" || fail "a lock taken was reported: $(cat "$work/driver.err")"
[ ! -s "$work/sink.keys" ] || fail "Session sent keys: $(cat "$work/sink.keys")"
run_action 'C:Session'
grep -q 'report: Verrouillage impossible' "$work/driver.err" || fail "no report without a login manager"

# A malformed text types nothing and says why.
xdotool key ctrl+a BackSpace
run_action 'T:abc{TAB'
grep -q "report: .*non fermée" "$work/driver.err" || fail "no report for a malformed text"
sleep 0.3
[ ! -s "$work/sink.txt" ] || fail "a malformed text typed '$(cat "$work/sink.txt")'"
# Two layouts, the second one active: the text comes out as written, not in the first layout's
# keys; what the active layout lacks still goes through a spare key. The Ctrl+A of "Tout" is the
# key that types "a" now.
typed_in_group() {
    local layouts=$1 text=$2
    setxkbmap -layout "$layouts"
    [ "$("$QS_GROUP" 1)" = 1 ] || fail "could not lock the second group of $layouts"
    xdotool key ctrl+a BackSpace
    wait_until 30 sh -c "[ ! -s '$work/sink.txt' ]" || fail "could not empty the window"
    run_action "T:$text"
    wait_until 30 sh -c "[ \"\$(cat '$work/sink.txt')\" = \"\$1\" ]" _ "$text" ||
        fail "with $layouts typed '$(cat "$work/sink.txt")' for '$text'"
    [ "$("$QS_GROUP")" = 1 ] || fail "typing left the second group of $layouts"
}
typed_in_group us,fr 'aqzwm1é@€ AZ!'
: >"$work/sink.keys"
run_action 'C:Tout'
wait_until 30 grep -q '^0x61 mods 0x4000000' "$work/sink.keys" || fail "Tout in the second group: $(cat "$work/sink.keys")"
typed_in_group de,us 'yz@ß Y'
setxkbmap -layout us
echo "typing: ok"
