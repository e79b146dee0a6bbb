#!/usr/bin/env bash
# The main window as a user meets it, run inside tests/e2e/xdesktop.sh:
#   mainwindow.sh modes    start, switch the four list displays (screenshots), quit by the exit button
#   mainwindow.sh gesture  draw, save the stroke as a patron through the input box, restart, draw
#                          the same stroke again and see it recognised
#   mainwindow.sh quitfade the exit button fades the window out before the program ends
#   mainwindow.sh resetbox the Actions window's reset question leaves it above the main window
#   mainwindow.sh signal   SIGTERM, SIGINT and SIGHUP still write the patron file, also while a
#                          question or a start-up box is open
#   mainwindow.sh second   a second start shows the running program; unreachable, it is refused
#   mainwindow.sh typingesc  Escape pressed while a long text is typed stops it: the window got a
#                          prefix and no Escape, no key stays down, Caps Lock is back, the program
#                          answers
#   mainwindow.sh verbs    --pause, --resume, --show, --quit against the running program
#   mainwindow.sh notray   (desktop without tray) told once; the hide button minimises, --show restores
#   mainwindow.sh latetray (desktop without tray) a tray host started late gets the icon, no message;
#                          restarted, it gets the icon again
#   mainwindow.sh sni      (desktop without tray) in xfce4-panel's Status Notifier tray a right click
#                          shows the program's menu
#   mainwindow.sh snilate  (desktop without tray) the same when the panel starts after the program,
#                          and again after the panel was ended and started anew
#   mainwindow.sh installed  the program of an install tree ($QS_BIN) starts without a message,
#                          shows its icon at several sizes and recognises a stroke
# Screenshots go to $QS_E2E_SHOTS when set (kept), else to a temporary folder.
set -euo pipefail
scenario=${1:?usage: mainwindow.sh modes|gesture|signal}
. "$(dirname "$0")/app.sh"

# Centres of the bar buttons and the command labels, in window twips.
bouton_x=(4160 4360 4550 4740 180 4760)
bouton_y=(3238 3238 3230 3230 110 110)
save_x=4027 save_y=3765
exit_x=${bouton_x[4]} exit_y=${bouton_y[4]}

# Double-clicks the only patron (its thumbnail sits at the list's top-left) and waits for the
# Actions window's fade-in; sets actions (its id) and ax, ay (its top-left corner).
open_actions() {
    xdotool mousemove $((wx + 40)) $((wy + 40)) click --repeat 2 --delay 80 1
    actions=$(timeout 10 xdotool search --sync --onlyvisible --name '^Actions$' | head -1) ||
        fail "double-clicking the patron did not open the Actions window"
    wait_opaque "$actions" || fail "the Actions window's fade-in did not end"
    eval "$(xdotool getwindowgeometry --shell "$actions")"
    ax=$X ay=$Y
}

# True when window $1 is stacked above window $2 (the window manager's list runs bottom to top).
stacked_above() {
    local id i=0 upper= lower=
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [ "$((id))" = "$1" ] && upper=$i
        [ "$((id))" = "$2" ] && lower=$i
        i=$((i + 1))
    done
    [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

# xfce4-panel with its tray (the Status Notifier watcher and host, and an embedding tray); sets
# panel_pid and waits until its host is registered.
start_panel() {
    command -v xfce4-panel >/dev/null || fail "xfce4-panel is missing"
    xfce4-panel --disable-wm-check >>"$work/panel.log" 2>&1 &
    panel_pid=$!
    helper_pids+=("$panel_pid")
    local i
    for ((i = 0; i < 100; i++)); do
        watcher_property IsStatusNotifierHostRegistered | grep -q 'boolean true' && return 0
        sleep 0.1
    done
    fail "xfce4-panel's tray did not come up: $(cat "$work/panel.log")"
}

# Ends the panel as a crash or a restart by the user does, and waits until its watcher has left
# the bus.
stop_panel() {
    local i
    kill "$panel_pid"
    wait "$panel_pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
        watcher_property IsStatusNotifierHostRegistered >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the panel's Status Notifier watcher stayed on the bus"
}

watcher_property() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1"
}

# Waits until the panel lists the program's Status Notifier item and draws it (found by the green
# of its ring); sets ix, iy. $1 names the screenshot taken when it is missing.
wait_panel_icon() {
    local icon_at= i
    for ((i = 0; i < 100; i++)); do
        watcher_property RegisteredStatusNotifierItems 2>/dev/null | grep -q 'StatusNotifierItem' && break
        sleep 0.1
    done
    watcher_property RegisteredStatusNotifierItems | grep -q 'StatusNotifierItem' || {
        shot "$1"
        fail "the panel's watcher lists no item of the program (an icon embedded instead, or none)"
    }
    # The panel lays its plugins out again as items come: the place counts once it holds still.
    local last=
    for ((i = 0; i < 40; i++)); do
        screen_png "$work/panel.png"
        icon_at=$(convert "$work/panel.png" -crop 1280x40+0+0 +repage txt:- |
            awk -F'[,: ]' 'tolower($0) ~ /#00ff00/ {x += $1; y += $2; n++} END {if (n) printf "%d %d", x / n, y / n}')
        [ -n "$icon_at" ] && [ "$icon_at" = "$last" ] && break
        last=$icon_at
        sleep 0.3
    done
    [ -n "$icon_at" ] && [ "$icon_at" = "$last" ] || { shot "$1"; fail "the icon is not in the panel (${icon_at:-none})"; }
    read -r ix iy <<<"$icon_at"
}

# Pop-up windows on the screen; the host's menu is one of the panel's plugin process.
popups() {
    local id
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && echo "$id"
    done
    return 0
}

# Right-clicks the icon at (ix, iy) and waits for the host's menu; $1 names its screenshot.
right_click_menu() {
    local before i
    before=$(popups)
    xdotool mousemove "$ix" "$iy" click 3
    for ((i = 0; i < 30; i++)); do
        [ "$(popups)" != "$before" ] && break
        sleep 0.1
    done
    [ "$(popups)" != "$before" ] || { shot "$1-none"; fail "a right click showed no menu"; }
    sleep 0.3
    shot "$1"
}

case "$scenario" in
modes)
    # Three patrons to look at: a diagonal, a vee and a flat line.
    mkdir -p "$(dirname "$patrons")"
    printf '[DIAG]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.24.48\r\nActionassoci\xe9=T:diagonale\r\n' >"$patrons"
    printf '[VEE]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.48.0\r\nActionassoci\xe9=C:Copier\r\n' >>"$patrons"
    printf '[PLAT]\r\nInd=2\r\nX=.0.64\r\nY=.20.20\r\nActionassoci\xe9=\r\n' >>"$patrons"
    start_app
    for i in 0 1 2 3; do
        click_twips "${bouton_x[$i]}" "${bouton_y[$i]}"
        shot "mode$i"
    done
    click_twips "$exit_x" "$exit_y"
    wait_exit
    [ -s "$patrons" ] || fail "leaving did not write the patron file"
    grep -q '^\[Pos\]' "$patrons" || fail "no window position in the patron file"
    grep -q 'T:diagonale' "$patrons" || fail "the patrons were not written back"
    ;;
gesture)
    start_app
    grep -q "capture" "$work/app.err" && fail "capture did not start"
    draw_l
    wait_status '^Patron inconnu' || fail "the first stroke was not searched"
    click_twips $save_x $save_y
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Patron n' | head -1) || fail "no input box"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "mon geste"
    shot input
    xdotool key Return
    wait_status '^Patron sauvegardé' || fail "the patron was not saved"
    wait_file '^\[MON_GESTE\]' || fail "the patron is not in the file"
    click_twips "$exit_x" "$exit_y"
    wait_exit
    start_app
    sleep 0.3
    draw_l
    wait_status '^Patron MON_GESTE retrouvé!' || fail "the same stroke was not recognised after a restart"
    shot recognised
    kill -TERM "$app_pid"
    wait_exit
    ;;
quitfade)
    # The exit button fades the window out over 300 ms before the program ends: right after the
    # click the window is still on the screen, partly transparent.
    start_app
    xdotool mousemove $((wx + exit_x / 15)) $((wy + exit_y / 15)) click 1
    faded=
    for ((i = 0; i < 100; i++)); do
        xwininfo -id "$win" 2>/dev/null | grep -q 'Map State: IsViewable' || break
        opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
        if [ -n "$opacity" ] && [ "$opacity" -lt 4294967295 ]; then
            faded=$opacity
            break
        fi
        sleep 0.01
    done
    [ -n "$faded" ] || fail "the window left the screen without a closing fade"
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "leaving after the fade did not write the patron file"
    ;;
signal)
    # Each way the system asks a program to end writes the patron file through the unload.
    for sig in TERM INT HUP; do
        rm -f "$patrons"
        start_app
        [ -e "$patrons" ] && fail "a patron file exists before anything was written"
        kill -"$sig" "$app_pid"
        wait_exit
        grep -q '^\[Pos\]' "$patrons" || fail "SIG$sig did not write the patron file"
    done
    # A question open when the signal comes (the name of a new patron) is left unanswered.
    start_app
    draw_l
    wait_status '^Patron inconnu' || fail "the stroke was not searched"
    rm -f "$patrons"
    click_twips $save_x $save_y
    timeout 10 xdotool search --sync --onlyvisible --name '^Patron n' >/dev/null || fail "no input box"
    kill -TERM "$app_pid"
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "SIGTERM during a question did not write the patron file"
    grep -q '^\[' <(grep -v '^\[Pos\]' "$patrons") && fail "a patron was saved by the signal"
    # A box of the start-up (here: no font beside a copied program) does not keep the program up,
    # and the file it has not read yet stays as it was.
    mkdir -p "$work/nofont"
    cp "$bin" "$(dirname "$bin")/libQuillstorm.so" "$work/nofont/"
    write_l_patron ''
    cp "$patrons" "$work/patrons.before"
    : >"$QS_STATUS_LOG"
    "$work/nofont/quillstorm" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^QS Erreur:$' >/dev/null || fail "no start-up box"
    kill -TERM "$app_pid"
    wait_exit
    cmp -s "$patrons" "$work/patrons.before" || fail "the unread patron file changed"
    ;;
ending)
    # A command that reaches the program during its closing fade says so and fails, never
    # answered as done while nothing shows.
    start_app_hidden
    "$bin" --quit || fail "--quit ended with $?"
    rc=0
    "$bin" --show >"$work/show.out" 2>&1 || rc=$?
    [ "$rc" = 1 ] || fail "--show sent to a program on its way out ended with $rc: $(cat "$work/show.out")"
    grep -qE '^quillstorm: (Quillstorm se ferme : la commande n.a pas été exécutée|Quillstorm ne tourne pas)' "$work/show.out" ||
        fail "--show did not say why: $(cat "$work/show.out")"
    cat "$work/show.out"
    wait_exit
    ;;
windowmenu)
    # While the window is shown the tray icon does nothing: a right click on the window (a plain
    # click, handed back by the capture) opens the tray menu there, and "Réglages..." in it opens
    # the options window.
    start_app
    # Towards the left, so that the options fit whole beside it.
    xdotool windowmove --sync "$win" 100 300
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    xdotool mousemove $((wx + 2500 / 15)) $((wy + 4300 / 15)) click 3
    wait_menu quillstorm || fail "a right click on the window opened no menu"
    shot window-menu
    xdotool key Down Down Down Down Return
    options=$(timeout 10 xdotool search --sync --onlyvisible --name '^Réglages$' | head -1) || fail "no options window"
    # Beside the main window, not under it: a click on the options lands on them.
    sleep 0.7
    shot options-beside
    eval "$(xdotool getwindowgeometry --shell "$win")"
    mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$options")"
    [ $((X + WIDTH)) -le "$mx" ] || [ "$X" -ge $((mx + mw)) ] || [ $((Y + HEIGHT)) -le "$my" ] || [ "$Y" -ge $((my + mh)) ] ||
        fail "the options window ($X,$Y ${WIDTH}x$HEIGHT) lies over the main window ($mx,$my ${mw}x$mh)"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
        fail "the options window is off the screen ($X,$Y)"
    stacked_above "$options" "$win" || fail "the options window is below the main window"
    kill -TERM "$app_pid"
    wait_exit
    ;;
signalfail)
    # SIGTERM when the patron file cannot be written (a folder stands in its place): no box to
    # wait on; the error output and the status line tell it and where the copy is kept (the
    # state folder, or a folder of the temporary folder when that cannot be written), and the
    # program ends with 1.
    mkdir -p "$work/tmp"
    : >"$work/not-a-folder"
    for state in "$work/state" "$work/not-a-folder"; do
        write_l_patron 'T:gardé'
        XDG_STATE_HOME=$state TMPDIR=$work/tmp start_app_hidden
        rm -f "$patrons"
        mkdir "$patrons"
        kill -TERM "$app_pid"
        rc=
        for ((i = 0; i < 50; i++)); do
            kill -0 "$app_pid" 2>/dev/null || { rc=0; wait "$app_pid" || rc=$?; break; }
            sleep 0.1
        done
        [ -n "$rc" ] || fail "the program did not end ($(xdotool search --onlyvisible --name '^QS Erreur:$' >/dev/null && echo "a box waits" || echo "no box"))"
        app_pid=
        [ "$rc" = 1 ] || fail "the program ended with $rc"
        line=$(grep '^quillstorm: Le fichier des patrons n.a pas pu être enregistré à la fermeture' "$work/app.err") ||
            fail "nothing on the error output"
        grep -q "Une copie est gardée" "$QS_STATUS_LOG" || fail "the status line did not tell it"
        copy=$(echo "$line" | sed -n 's/.*Une copie est gardée dans \(.*\)\.$/\1/p')
        case $state in
        */state) [[ $copy == "$state/quillstorm/"* ]] || fail "the copy is not in the state folder: $line" ;;
        *) [[ $copy == "$work/tmp/quillstorm-"* ]] || fail "the copy is not in the temporary folder: $line" ;;
        esac
        iconv -f CP1252 -t UTF-8 "$copy" | grep -q '^Actionassocié=&\?T:gardé' || fail "the copy lacks the patron: $(cat "$copy")"
        rmdir "$patrons"
    done
    ;;
second)
    # A second start shows the running program's window and ends; the first goes on.
    start_app_hidden
    rc=0
    timeout 20 "$bin" >"$work/second.out" 2>&1 || rc=$?
    [ "$rc" = 0 ] || fail "the second start ended with $rc: $(cat "$work/second.out")"
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "the window was not shown"
    xdotool search --onlyvisible --name '^QS Erreur:$' >/dev/null 2>&1 && fail "a box was shown"
    kill -0 "$app_pid" || fail "the first program did not survive"
    # When the running program cannot be reached, the lock on the patron file still refuses.
    DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus "$bin" >"$work/second.out" 2>&1 &
    second_pid=$!
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^QS Erreur:$' | head -1) || fail "no refusal"
    shot refused
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    rc=0
    wait "$second_pid" || rc=$?
    [ "$rc" = 1 ] || fail "the refused program ended with $rc"
    kill -0 "$app_pid" || fail "the first program did not survive"
    kill -TERM "$app_pid"
    wait_exit
    ;;
typing)
    # A recognised stroke types its text, accents and all, into the window that has the focus.
    write_l_patron '&T:Crème brûlée à 5 €, ½ &#937;'
    start_sink
    start_app_hidden
    xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "the stroke was not recognised"
    for ((i = 0; i < 50; i++)); do
        [ "$(cat "$work/sink.txt" 2>/dev/null)" = 'Crème brûlée à 5 €, ½ Ω' ] && break
        sleep 0.1
    done
    [ "$(cat "$work/sink.txt")" = 'Crème brûlée à 5 €, ½ Ω' ] || fail "the window received '$(cat "$work/sink.txt")'"
    kill -TERM "$app_pid"
    wait_exit
    ;;
typingesc)
    # Lines of shifted letters after a Caps Lock switched on by the text itself, far more than
    # are typed in the moment the test takes to see the first of them and press Escape. Short
    # lines: the window keeps up with them.
    lines=6000
    line="+($(head -c 48 /dev/zero | tr '\0' a)){ENTER}"
    text="{CAPSLOCK}"
    for ((i = 0; i < lines; i++)); do text+=$line; done
    write_l_patron "T:$text"
    xset q | grep -q "Caps Lock: *off" || fail "Caps Lock is on before the text"
    start_sink
    start_app_hidden
    xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
    draw_l
    wait_in "$work/sink.txt" 'A' 1 100 || fail "the text did not start"
    xdotool key Escape
    # The window reads what was typed before the stop; then its text stays as it is.
    before=-1 still=0
    for ((i = 0; i < 120 && still < 3; i++)); do
        sleep 0.5
        now=$(stat -c %s "$work/sink.txt")
        if [ "$now" = "$before" ]; then still=$((still + 1)); else still=0; fi
        before=$now
    done
    [ "$still" = 3 ] || fail "the text went on after Escape ($now bytes)"
    got=$(wc -l <"$work/sink.txt")
    [ "$got" -lt "$lines" ] || fail "Escape did not stop the text ($got lines)"
    # Keys that reach the server while Escape is down go to its grab, not to the window: the
    # line being typed in that instant may lose its Enter and run into the next one. Anything
    # else than whole shifted lines is a fault.
    merged=$(grep -cvxE 'A{0,48}' "$work/sink.txt" || true)
    { [ "$merged" -le 1 ] && ! grep -qvxE 'A{0,96}' "$work/sink.txt"; } ||
        fail "the window received more than the text: $(grep -vxE 'A{0,48}' "$work/sink.txt" | head -1)"
    grep -q '^0xff1b ' "$work/sink.keys" && fail "Escape reached the window"
    xset q | grep -q "Caps Lock: *off" || fail "Caps Lock was not put back"
    # No Shift left down: a key typed now comes out as itself.
    xdotool type b
    wait_in "$work/sink.txt" 'A*b$' || fail "a key after the stop arrived as '$(tail -c 3 "$work/sink.txt")'"
    echo "stopped after $got of $lines lines"
    timeout 10 "$bin" --show || fail "the program did not answer after the stop"
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "--show did not show the window"
    kill -TERM "$app_pid"
    wait_exit
    ;;
typingown)
    # A click on our own window while a long text is typed into a terminal: openbox focuses it
    # under a frozen pointer grab. The rest of the text must not go there (each key typed into a
    # Qt window changes its user time, which openbox then falls far behind on): the text stops,
    # the status line says so and the pointer moves again at once. The terminal, not the Qt
    # text window, is typed into: its keys leave openbox alone.
    line="$(head -c 48 /dev/zero | tr '\0' a){ENTER}"
    text=
    for ((i = 0; i < 20000; i++)); do text+=$line; done
    write_l_patron "T:$text"
    xterm -T typed-into -geometry 50x30+20+20 -e sh -c "stty -echo; cat >'$work/typed.txt'" &
    helper_pids+=($!)
    term=$(timeout 10 xdotool search --sync --onlyvisible --name '^typed-into$' | head -1) || fail "no terminal"
    start_app
    xdotool windowactivate --sync "$term" 2>/dev/null || true
    draw_l
    wait_in "$work/typed.txt" 'a' 1 100 || fail "the text did not start"
    # The status line: a place of the window without a control.
    click_twips 2500 4300
    # Told only once our window has the keys: the click did focus it.
    wait_status "Texte arrêté : il ne se tape pas dans une fenêtre de Quillstorm" ||
        fail "the status line did not tell the stop"
    # The pointer follows the hand for the next seconds, clicks on either window included.
    for ((i = 0; i < 6; i++)); do
        xdotool mousemove $((800 + i)) 800
        wait_for 10 sh -c "[ \"\$(xdotool getmouselocation | cut -d' ' -f1-2)\" = 'x:$((800 + i)) y:800' ]" ||
            fail "the pointer is held $i s after the click on the window ($(xdotool getmouselocation))"
        ((i % 2)) && click_twips 2500 4300 || xdotool mousemove 60 300 click 1
        sleep 0.5
    done
    before=$(stat -c %s "$work/typed.txt")
    [ "$before" -lt 980000 ] || fail "the whole text was typed"
    kill -TERM "$app_pid"
    wait_exit
    ;;
loop)
    # Assign "Agrandir" in the Actions window, draw the stroke over another window and see it
    # maximised; leave from the tray menu and find the action in the patron file.
    write_l_patron ''
    start_sink
    start_app
    open_actions
    xdotool mousemove $((ax + 2100 / 15)) $((ay + 1020 / 15)) click 1
    sleep 0.3
    shot actions-commands
    xdotool mousemove $((ax + 2527 / 15)) $((ay + 2407 / 15)) click 1
    wait_gone '^Actions$' 30 || fail "assigning did not close the Actions window"
    draw_l
    wait_status '^Patron EL retrouvé!.*Action: C:Agrandir' || fail "the stroke did not run the assigned command"
    for ((i = 0; i < 30; i++)); do
        xprop -id "$sink_id" _NET_WM_STATE | grep -q MAXIMIZED_VERT && break
        sleep 0.1
    done
    xprop -id "$sink_id" _NET_WM_STATE | grep -q MAXIMIZED_VERT || fail "the window under the stroke was not maximised"
    # The tray menu answers only while the window is hidden: the title bar's hide button first.
    click_twips "${bouton_x[5]}" "${bouton_y[5]}"
    wait_gone '^Quillstorm$' 30 || true
    tray_menu_item 5
    wait_exit
    grep -q 'C:Agrandir' "$patrons" || fail "the assigned action is not in the patron file"
    xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -qi '"quillstorm"' &&
        fail "the tray icon is still there after Exit"
    ;;
resetbox)
    # The Actions window's reset question belongs to the Actions window: once it is answered,
    # the Actions window is still above the main window, and the action is gone.
    write_l_patron 'T:bonjour'
    start_app
    open_actions
    # The reset control Raz, at the right of the text box.
    xdotool mousemove $((ax + 4747 / 15)) $((ay + 3007 / 15)) click 1
    box=
    for ((i = 0; i < 50; i++)); do
        box=$(xdotool search --onlyvisible --name '^Quillstorm$' 2>/dev/null | grep -vx "$win" | head -1) && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "the reset control asked nothing"
    shot reset-question
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    for ((i = 0; i < 30; i++)); do
        xdotool search --onlyvisible --name '^Quillstorm$' 2>/dev/null | grep -qvx "$win" || break
        sleep 0.1
    done
    for ((i = 0; i < 30; i++)); do
        stacked_above "$actions" "$win" && break
        sleep 0.1
    done
    shot reset-answered
    stacked_above "$actions" "$win" || fail "after the reset question the Actions window is behind the main window ($(xprop -root _NET_CLIENT_LIST_STACKING))"
    xdotool search --onlyvisible --name '^Actions$' | grep -qx "$actions" || fail "the Actions window closed"
    kill -TERM "$app_pid"
    wait_exit
    grep -q 'T:bonjour' "$patrons" && fail "the reset action is still in the patron file"
    ;;
pause)
    # "Pause" in the tray menu stops capture: a stroke passes through unseen; a second "Pause"
    # resumes it and the same stroke is recognised.
    write_l_patron ''
    start_app_hidden
    tray_menu_item 2
    sleep 0.5
    draw_l
    sleep 1
    grep -q 'Patron EL' "$QS_STATUS_LOG" && fail "a stroke was taken while paused"
    tray_menu_item 2
    sleep 0.5
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "capture did not resume after the second Pause"
    kill -TERM "$app_pid"
    wait_exit
    ;;
verbs)
    # The running program obeys the command line over the session bus.
    write_l_patron ''
    start_app_hidden
    "$bin" --pause || fail "--pause ended with $?"
    sleep 0.5
    draw_l
    sleep 1
    grep -q 'Patron EL' "$QS_STATUS_LOG" && fail "a stroke was taken after --pause"
    # The right button went to the desktop meanwhile: the window manager's menu may be open.
    xdotool key Escape
    "$bin" --resume || fail "--resume ended with $?"
    sleep 0.5
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "capture did not resume after --resume"
    "$bin" --show || fail "--show ended with $?"
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "--show did not show the window"
    rm -f "$patrons"
    "$bin" --quit || fail "--quit ended with $?"
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "--quit did not write the patron file"
    # --verbose tells the capture's notices, the actions run and the windows each action saw.
    write_l_patron 'C:Copier'
    "$bin" --verbose >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main_id=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "no window with --verbose"
    sleep 1.5
    draw_l
    wait_in "$work/app.err" '^quillstorm: action : C:Copier$' || true
    grep -q '^quillstorm: capture : trait terminé$' "$work/app.err" || fail "--verbose did not tell the stroke"
    grep -q '^quillstorm: action : C:Copier$' "$work/app.err" || fail "--verbose did not tell the action"
    grep -q "^quillstorm: fenêtres : fenetreDLL:[0-9]*, QS:$main_id, PPfp:[0-9]*" "$work/app.err" ||
        fail "--verbose did not tell the windows of the action"
    "$bin" --quit || fail "--quit ended with $?"
    wait_exit
    # Each failure: non-zero, one line on stderr.
    check_refused() { # pattern command...
        local pattern=$1 rc=0
        shift
        "$@" >"$work/verb.out" 2>"$work/verb.err" || rc=$?
        [ "$rc" != 0 ] || fail "'$*' succeeded"
        [ "$(wc -l <"$work/verb.err")" = 1 ] && grep -q -- "$pattern" "$work/verb.err" ||
            fail "'$*' said: $(cat "$work/verb.err")"
    }
    check_refused 'ne tourne pas' "$bin" --show
    check_refused 'D-Bus' env DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus "$bin" --quit
    check_refused 'inconnue' "$bin" --frobnicate
    check_refused 'on ou off' "$bin" --autostart maybe
    # Help and version need no desktop.
    env -u DISPLAY "$bin" --help | grep -q -- '--quit' || fail "--help"
    env -u DISPLAY "$bin" --version | grep -q '^quillstorm [0-9]' || fail "--version"
    ;;
notray)
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) || fail "no window"
    told='zone de notification est absente'
    wait_in "$work/app.err" "$told" 1 150 || fail "the missing notification area was not told"
    box=
    for ((i = 0; i < 50; i++)); do
        box=$(xdotool search --onlyvisible --name '^Quillstorm$' | grep -vx "$win" | head -1) && [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no box tells how to reach the window"
    shot notray-box
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    sleep 0.5
    xwininfo -id "$win" | grep -q 'IsViewable' || fail "the window did not stay on screen"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    click_twips "${bouton_x[5]}" "${bouton_y[5]}"
    for ((i = 0; i < 30; i++)); do
        xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && break
        sleep 0.1
    done
    xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN || fail "the hide button did not minimise the window"
    xprop -id "$win" WM_STATE | grep -q Iconic || fail "the window is not iconic: $(xprop -id "$win" WM_STATE)"
    "$bin" --show || fail "--show ended with $?"
    for ((i = 0; i < 50; i++)); do
        xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN ||
            { xwininfo -id "$win" | grep -q 'IsViewable' && break; }
        sleep 0.1
    done
    xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "--show did not bring the window back"
    xwininfo -id "$win" | grep -q 'IsViewable' || fail "the window is not viewable after --show"
    [ "$(grep -c "$told" "$work/app.err")" = 1 ] || fail "told more than once: $(cat "$work/app.err")"
    kill -TERM "$app_pid"
    wait_exit
    ;;
latetray)
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "no window"
    # The panel comes up a moment after the program, as at a login.
    sleep 1.5
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true >"$work/trayer.log" 2>&1 &
    trayer_pid=$!
    helper_pids+=("$trayer_pid")
    docked=
    for ((i = 0; i < 100; i++)); do
        xwininfo -root -tree | grep -A8 '"panel": ("panel" "trayer")' | grep -qi '"quillstorm"' && { docked=1; break; }
        sleep 0.1
    done
    [ -n "$docked" ] || fail "the icon did not dock in the late tray"
    wait_gone '^Quillstorm$' || fail "the window did not go to the tray"
    # Past the wait: no message about a missing notification area.
    sleep 5
    grep -q 'zone de notification' "$work/app.err" && fail "a stale message: $(cat "$work/app.err")"
    xdotool search --onlyvisible --name '^Quillstorm$' >/dev/null 2>&1 && fail "a window or box came up"
    # The tray ends and comes back (a panel restarted by the user): the icon docks again and its
    # menu still shows the window.
    kill "$trayer_pid"
    wait "$trayer_pid" 2>/dev/null || true
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true >>"$work/trayer.log" 2>&1 &
    helper_pids+=($!)
    show_from_tray
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null ||
        fail "the restarted tray's icon did not bring the window back"
    kill -TERM "$app_pid"
    wait_exit
    ;;
sni)
    start_panel
    start_app_hidden
    wait_panel_icon sni-panel
    right_click_menu sni-menu
    xdotool key Down Return
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null ||
        fail "the host's menu did not carry the program's \"Voir\""
    win=$(xdotool search --onlyvisible --name '^Quillstorm$' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    click_twips "${bouton_x[5]}" "${bouton_y[5]}"
    wait_gone '^Quillstorm$' 30 || true
    # The left click opens the same menu, drawn by the program.
    xdotool mousemove "$ix" "$iy" click 1
    wait_menu quillstorm || fail "a left click showed no menu"
    xdotool key Escape
    kill -TERM "$app_pid"
    wait_exit
    ;;
snilate)
    # The panel comes up after the program, as at a login, and is restarted while it runs.
    : >"$QS_STATUS_LOG"
    "$bin" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "no window"
    sleep 1.5
    start_panel
    wait_panel_icon snilate-panel
    wait_gone '^Quillstorm$' || fail "the window did not go to the late panel"
    right_click_menu snilate-menu
    # Voir, Pause, Couleurs, Réglages...
    xdotool key Down Down Down Down Return
    timeout 10 xdotool search --sync --onlyvisible --name '^Réglages$' >/dev/null ||
        fail "the late panel's menu did not carry the program's \"Réglages...\""
    shot snilate-options
    stop_panel
    start_panel
    wait_panel_icon snilate-restarted
    right_click_menu snilate-menu-again
    xdotool key Down Return
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) ||
        fail "the restarted panel's menu did not carry the program's \"Voir\""
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    click_twips "${bouton_x[5]}" "${bouton_y[5]}"
    wait_gone '^Quillstorm$' 30 || fail "the hide button did not send the window to the restarted panel"
    xdotool mousemove "$ix" "$iy" click 1
    wait_menu quillstorm || fail "a left click on the restarted panel's icon showed no menu"
    xdotool key Escape
    sleep 0.3
    # Voir, Pause, Couleurs, Réglages..., Exit
    right_click_menu snilate-exit
    xdotool key Down Down Down Down Down Return
    wait_exit
    grep -q '^\[Pos\]' "$patrons" || fail "\"Exit\" from the host's menu did not write the patron file"
    grep -q 'zone de notification' "$work/app.err" && fail "a stale message: $(cat "$work/app.err")"
    ;;
installed)
    write_l_patron ''
    start_app_hidden
    # A missing font or capture library would have been told in a box by now.
    sleep 0.5
    box=$(xdotool search --onlyvisible --name '^QS Erreur:$' 2>/dev/null | head -1) || true
    [ -z "$box" ] || { shot message; fail "a message box is open: $(xprop -id "$box" WM_NAME)"; }
    draw_l
    wait_status '^Patron EL retrouvé!' || fail "the stroke was not recognised"
    # The window manager and panels get the icon at several sizes.
    icons=
    for id in $(xdotool search --name '^Quillstorm$'); do
        icons+=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    done
    for size in 16 32 48 64 128; do
        grep -q "Icon ($size x $size)" <<<"$icons" || fail "_NET_WM_ICON has no ${size}x$size icon (has: $icons)"
    done
    # Nothing at all on stderr in normal use.
    [ ! -s "$work/app.err" ] || fail "the program wrote: $(cat "$work/app.err")"
    kill -TERM "$app_pid"
    wait_exit
    ;;
*)
    echo "mainwindow: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
