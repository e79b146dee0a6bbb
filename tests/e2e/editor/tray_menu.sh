#!/usr/bin/env bash
# The tray icon docks, its menu opens from the icon while the window is hidden and not while it
# is shown, "Pause" stops and resumes capture, "Voir" fades the window in, "Exit" removes the icon.
set -euo pipefail
probe=$1
here=$(dirname "$0")
. "$here/lib.sh"
start_probe "$probe" tray
wait_line '^main '
wid=$(sed -n 's/^main //p' "$log")

# The start-up fade: the opacity the window manager sees must rise while it runs.
values=()
while ! grep -q '^shown' "$log"; do
    v=$(xprop -id "$wid" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$v" ] && values+=("$v")
    sleep 0.05
done
[ ${#values[@]} -ge 3 ] || fail "only ${#values[@]} opacity values seen during the fade"
prev=0
rises=0
for v in "${values[@]}"; do
    [ "$v" -ge "$prev" ] || fail "opacity fell during the show: ${values[*]}"
    [ "$v" -gt "$prev" ] && rises=$((rises + 1))
    prev=$v
done
[ "$rises" -ge 3 ] || fail "opacity did not rise step by step: ${values[*]}"
wait_line '^hidden'

# Docked: the probe's icon window sits inside the tray host's panel.
icon=$(xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep '"qs_shell_probe"' | head -1) ||
    fail "the icon is not docked in the tray"
read -r w h x y <<<"$(echo "$icon" | sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')"
cx=$((x + w / 2))
cy=$((y + h / 2))

click_icon() { xdotool mousemove "$cx" "$cy" click "${1:-1}"; }

click_icon 1
wait_line '^menu open' 1
wait_menu qs_shell_probe || fail "the tray menu did not open"
sleep 0.3
shot tray-menu
xdotool key Down Down Return
wait_line '^pause 1 hook DLL_STOP 1$'
wait_line '^icon Off'

click_icon 3
wait_line '^menu open' 2
wait_menu qs_shell_probe || fail "the tray menu did not open"
xdotool key Down Down Return
wait_line '^pause 0 hook DLL_STOP 1\|DLL_STOP 0$'
wait_line '^icon On'

click_icon 1
wait_line '^menu open' 3
wait_menu qs_shell_probe || fail "the tray menu did not open"
xdotool key Down Return
wait_line '^shown' 2
# Shown: the icon's reports change nothing.
reports=$(grep -c '^tray report' "$log")
click_icon 1
wait_line '^tray report' $((reports + 1))
sleep 0.5
[ "$(grep -c '^menu open' "$log")" -eq 3 ] || fail "the menu opened while the window was shown"

xdotool windowactivate --sync "$wid" key Escape
wait_line '^hidden' 2
click_icon 1
wait_line '^menu open' 4
wait_menu qs_shell_probe || fail "the tray menu did not open"
xdotool key Up Return
wait_line '^icon deleted'
grep -A1 '^unload Actions' "$log" | grep -q '^unload QS' || fail "Exit did not unload Actions before the main window"
for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the probe did not end after Exit"
wait "$pid" || true
pid=
xwininfo -root -tree | grep -q '"qs_shell_probe"' && fail "the icon is still docked after Exit"
echo "tray menu: docked, opened while hidden only, paused and resumed, shown, exited"
