#!/usr/bin/env bash
# The recognition and the action on top of the kernel capture: the real program, started on a
# Wayland desktop it has no capture of its own for, asks once whether to capture through the
# kernel; the user says yes, and the program gets the stroke the capture reported in the test
# machine (vm.sh keeps it) through the same pipe the capture speaks on, recognises the L patron
# and types its text. The answer stays in the options file.
# Skips (77) until the machine's test has recorded a stroke.
set -euo pipefail
scenario=kernelstroke
. "$(dirname "$0")/../mainwindow/app.sh"
recorded=$QS_BUILD_DIR/tests/e2e/evdev/recorded-stroke.txt
[ -s "$recorded" ] || { echo "SKIP: no stroke recorded yet by the test machine (evdev_vm)"; exit 77; }
export QS_REPLAY_DIR=$work/replay QS_KERNEL_CAPTURE=$(dirname "$0")/replay-capture.sh
mkdir -p "$QS_REPLAY_DIR"
cp "$recorded" "$QS_REPLAY_DIR/stroke"
write_l_patron 'T:noyau'
conf=$XDG_CONFIG_HOME/quillstorm/quillstorm.conf
rm -f "$conf"
start_sink
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=Hyprland
unset SWAYSOCK
start_app_hidden --verbose
question=$(timeout 10 xdotool search --sync --onlyvisible --name '^Capture par le noyau$' | head -1) ||
    fail "the program did not ask whether to capture through the kernel"
xdotool windowactivate --sync "$question" 2>/dev/null || true
shot kernel-question
# Non is the default button: the capture is turned on only by choosing Oui.
xdotool key alt+o
wait_in "$conf" '^KernelAsked=true$' || fail "the answer was not kept in $conf"
grep -qx 'Kernel=true' "$conf" || fail "yes did not turn the kernel capture on: $(cat "$conf")"
wait_in "$QS_REPLAY_DIR/asked" '^button 3$' || fail "the program never spoke to the kernel capture"
# The hand that drew the stroke rests over the text window, which has the focus.
xdotool mousemove 200 200 click 1
xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
touch "$QS_REPLAY_DIR/go"
wait_status '^Patron EL retrouvé!' || fail "the recorded stroke was not recognised"
for ((i = 0; i < 50; i++)); do
    [ "$(cat "$work/sink.txt" 2>/dev/null)" = noyau ] && break
    sleep 0.1
done
[ "$(cat "$work/sink.txt")" = noyau ] || fail "the window received '$(cat "$work/sink.txt")'"
kill -TERM "$app_pid"
wait_exit
echo PASS
