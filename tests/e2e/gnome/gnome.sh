#!/usr/bin/env bash
# The program's GNOME back-end and its Shell extension in one headless GNOME Shell (run inside
# shell.sh): each window command checked in the Shell's own window list, accented text typed into
# a GTK and a Qt window, and strokes drawn over the desktop with the hand of RemoteDesktop,
# recognised by the real program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
: "${QS_BUILD_DIR:?}" "${QS_GNOME_DRIVER:?}" "${QS_SINK:?}" "${QS_GNOME_WORK:?}"
bin=$QS_BUILD_DIR/src/app/quillstorm
py=/usr/bin/python3
"$py" -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null || { echo "SKIP: python3-gi with GTK 3 is missing"; exit 77; }
work=$QS_GNOME_WORK/test
mkdir -p "$work"
# Screenshots go to $QS_E2E_SHOTS when set (kept), else into the session's folder.
shots=${QS_E2E_SHOTS:-$work/shots}
mkdir -p "$shots"
export QS_STATUS_LOG=$work/status.log
helpers=()
cleanup() {
    local p
    exec 3>&- 2>/dev/null || true
    for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${helpers[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- the Shell's windows" >&2
    wins >&2 || true
    for f in hand.err driver.err app.err status.log gtk.err gtk.txt qt.err qt.txt; do
        [ -s "$work/$f" ] || continue
        if [ "$f" = app.err ]; then sed -i "/window opacity/d" "$work/$f"; fi
        echo "--- $f" >&2
        tail -30 "$work/$f" >&2
        echo >&2
    done
    exit 1
}

# The hand (hand.py) holds one RemoteDesktop session for the whole run: hand STEP... hands the
# steps of one gesture to the Shell and returns once they are all given.
coproc HAND { exec "$py" "$here/hand.py" 2>"$work/hand.err"; }
hand_pid=$HAND_PID
helpers+=("$hand_pid")
hand_in=${HAND[1]}
read -r -t 30 hand_ready hand_session <&"${HAND[0]}" || true
[ "${hand_ready:-}" = ready ] || fail "the hand did not start a RemoteDesktop session: $(cat "$work/hand.err")"
hand() {
    local IFS=$'\t' reply=""
    echo "$*" >&"$hand_in"
    read -r -t 30 reply <&"${HAND[0]}" || true
    [ "$reply" = ok ] || fail "the hand did not do $*: ${reply:-no answer} $(cat "$work/hand.err")"
}
# The Shell's windows, one a line: title, show state (1 normal, 2 minimised, 3 maximised), x y w h.
wins() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/quillstorm/Quillstorm/Shell \
        --method org.quillstorm.Quillstorm.Shell.Windows | "$py" -c '
import re, sys
for m in re.finditer(r"\((?:uint64 )?(\d+), [^,]*, (?:uint32 )?\d+, (?:uint32 )?(\d), (-?\d+), (-?\d+), (\d+), (\d+), \x27([^\x27]*)\x27\)", sys.stdin.read()):
    print(m.group(7), m.group(2), m.group(3), m.group(4), m.group(5), m.group(6))'
}
win() { wins | awk -v t="$1" '$1 == t'; }
# What the Shell answers to a line of its own script (the witness extension allows it).
shell_eval() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.gnome.Shell.Eval "$1"
}
# The desktop's own menu, which a right click on the background opens.
desktop_menu_open() {
    shell_eval 'Main.layoutManager._bgManagers.some(m => m.backgroundActor._backgroundMenu?.isOpen)' |
        grep -qF "(true, 'true')"
}
# What the Shell shows, to $shots/NAME.png.
shot() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null ||
        echo "no screenshot $1" >&2
}
# True once the process has ended, reaped or not yet (a zombie still answers kill -0).
ended() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$(cut -d' ' -f1 <<<"${stat##*) }")" = Z ]
}
state_is() { [ "$(win "$1" | awk '{print $2}')" = "$2" ]; }
# The Shell takes the hand's motion in its own time: the window commands act on the window under
# the pointer as the Shell sees it.
pointer_is() { shell_eval 'global.get_pointer().slice(0, 2).join(" ")' | grep -qF "(true, '\"$1 $2\"')"; }
# The pointer to the middle of a window.
point_at() {
    local x y w h
    read -r _ _ x y w h <<<"$(win "$1")"
    hand "to $((x + w / 2)) $((y + h / 2))"
    wait_for 50 pointer_is $((x + w / 2)) $((y + h / 2)) || fail "the pointer did not reach $1"
}
focused_is() { shell_eval 'global.display.focus_window?.get_title()' | grep -qF "(true, '\"$1\"')"; }
# One ActionString through the program's back-end.
act() {
    local before
    before=$(lines_in "$work/driver.out" '^done')
    echo "$1" >&3
    wait_in "$work/driver.out" '^done' $((before + 1)) 50 || fail "the driver did not run $1"
}

# The Shell opens in the overview: Escape leaves it for the desktop.
hand "key ff1b"
"$py" "$here/gtk_witness.py" qs-gtk "$work/gtk.txt" >"$work/gtk.out" 2>"$work/gtk.err" &
helpers+=($!)
QT_QPA_PLATFORM=wayland "$QS_SINK" qs-qt "$work/qt.txt" >"$work/qt.out" 2>"$work/qt.err" &
qt_pid=$!
helpers+=("$qt_pid")
wait_for 100 sh -c "$(declare -f wins win); py=$py; win qs-gtk | grep -q ." || fail "the GTK window did not show"
wait_for 100 sh -c "$(declare -f wins win); py=$py; win qs-qt | grep -q ." || fail "the Qt window did not show"
shell_eval 1 | grep -qF "(true, '1')" || fail "the Shell's Eval does not answer: is the witness extension on?"
wait_for 50 sh -c "$(declare -f shell_eval); shell_eval Main.overview.visible | grep -qF \"(true, 'false')\"" ||
    fail "Escape did not leave the overview"

mkfifo "$work/driver.in"
"$QS_GNOME_DRIVER" <"$work/driver.in" >"$work/driver.out" 2>"$work/driver.err" &
driver_pid=$!
helpers+=("$driver_pid")
exec 3>"$work/driver.in"

# Window commands on the window under the pointer, and on all of them.
point_at qs-gtk
act "C:Agrandir"
wait_for 30 state_is qs-gtk 3 || fail "Agrandir did not maximise the window under the pointer"
act "C:Agrandir"
wait_for 30 state_is qs-gtk 1 || fail "Agrandir did not restore the maximised window"
act "C:Bureau"
wait_for 30 sh -c "$(declare -f wins win state_is); py=$py; state_is qs-gtk 2 && state_is qs-qt 2" ||
    fail "Bureau did not put every window away"
act "C:Bureau"
wait_for 30 sh -c "$(declare -f wins win state_is); py=$py; state_is qs-gtk 1 && state_is qs-qt 1" ||
    fail "the second Bureau did not bring the windows back"
# Arranged inside the work area below the top bar: y from 32 down in 768 pixels.
arranged() {
    local g q
    g=$(win qs-gtk) q=$(win qs-qt)
    read -r _ _ gx gy gw gh <<<"$g"
    read -r _ _ qx qy qw qh <<<"$q"
    case $1 in
    cascade) [ "$gx" -ne "$qx" ] && [ "$gy" -ne "$qy" ] && [ "$gw" -eq "$qw" ] ;;
    horizontal) [ "$gx" -eq "$qx" ] && [ "$gw" -eq 1280 ] && [ $((gh + qh)) -eq 768 ] && [ "$gy" -ge 32 ] ;;
    vertical) [ "$gy" -eq "$qy" ] && [ "$gh" -eq 768 ] && [ $((gw + qw)) -eq 1280 ] ;;
    esac
}
for layout in Cascade Horizontal Vertical; do
    act "C:$layout"
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$layout")
    wait_for 30 arranged "$lower" || fail "$layout did not arrange the windows: $(wins | tr '\n' ';')"
done

# Typing with accents: GTK, then Qt, each focused by a left click as a user would.
text='Crème brûlée, ça coûte 5 €!'
for w in gtk qt; do
    point_at "qs-$w"
    hand "press left" "release left"
    wait_for 50 focused_is "qs-$w" || fail "a click did not give the $w window the focus"
    act "T:$text"
    wait_for 100 grep -qxF "$text" "$work/$w.txt" || fail "the $w window did not get \"$text\": $(cat "$work/$w.txt" 2>/dev/null)"
    shot "typed-$w"
done

point_at qs-gtk
act "C:Diminuer"
wait_for 30 state_is qs-gtk 2 || fail "Diminuer did not minimise the window under the pointer"
point_at qs-qt
act "C:Fermer"
wait_for 100 sh -c "$(declare -f wins win); py=$py; ! win qs-qt | grep -q ." ||
    fail "Fermer did not close the Qt window"
# Asked to close, as its close button does, rather than gone by a crash. (Its process may hang in
# Qt's Wayland teardown afterwards, seen under load: the cleanup ends it.)
wait_in "$work/qt.out" '^closed$' 1 50 || fail "the Qt window vanished without being asked to close"
exec 3>&-
wait_for 50 ended "$driver_pid" || true

# Strokes over the desktop (right of the program's own window, which stays up without a
# notification area), recognised by the real program: an L whose action writes a file. The user
# has answered the first start's question about the capture by the kernel already: its window
# would stand where the strokes are drawn.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/quillstorm"
printf '[Capture]\nKernelAsked=true\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
xs="" ys=""
for ((i = 0; i <= 20; i++)); do xs+=".0"; ys+=".$(awk "BEGIN{printf \"%g\", $i*2.4}" | tr . ,)"; done
for ((i = 1; i <= 20; i++)); do xs+=".$(awk "BEGIN{printf \"%g\", $i*3.2}" | tr . ,)"; ys+=".48"; done
printf '#!/bin/sh\necho ran >>"%s"\n' "$work/ran" >"$work/act.sh"
chmod +x "$work/act.sh"
printf '[EL]\r\nInd=41\r\nX=%s\r\nY=%s\r\nActionassocié=P:%s\r\n' "$xs" "$ys" "$work/act.sh" |
    iconv -f UTF-8 -t CP1252 >"$XDG_CONFIG_HOME/quillstorm/quillstorm.AI"
"$bin" --verbose >"$work/app.out" 2>"$work/app.err" &
app=$!
helpers+=($app)
wait_in "$work/app.err" 'capture : (démarrée|ne démarre pas)' 1 100 || fail "the program did not start its capture"
# Until the program has asked for it the extension leaves the button to the desktop.
extension_captures() {
    shell_eval "Main.extensionManager.lookup('quillstorm@quillstorm.org').stateObj._service._capture" |
        grep -qF "(true, 'true')"
}
wait_for 100 extension_captures || fail "the program did not switch the extension's capture on"
# The program recognises no stroke noticed within 700 ms of the one before (it takes it for a
# repeat): the hand leaves a pause after each stroke the program has shown, as a user does.
draw_l() { hand "to $1 $2" "press right" "sleep 30" "drag $1 $(($2 + 200)) 20" "drag $(($1 + 200)) $(($2 + 200)) 20" "release right"; }
# A recognised L shows its action on the status line, once.
recognised='retrouvé.*Action: P:'
draw_l 750 150
wait_in "$QS_STATUS_LOG" "$recognised" 1 50 || fail "the L over the desktop was not recognised"
wait_for 50 test -s "$work/ran" || fail "the L's action did not run"
sleep 0.8
draw_l 1000 250
wait_in "$QS_STATUS_LOG" "$recognised" 2 50 || fail "a second L was not recognised"
shot strokes
# A right click without a stroke is no gesture: the extension hands it back to the desktop, whose
# own menu opens. The replayed click comes back through the extension's filter; taken for a new
# press, it would be replayed again and again, and the menu would never open.
desktop_menu_open && fail "the desktop's menu is open before the plain click"
hand "to 900 500" "press right" "release right"
wait_for 30 desktop_menu_open || fail "the plain click did not reach the desktop: its menu did not open"
shot desktop-menu
[ "$(lines_in "$work/app.err" 'points lus')" -eq 2 ] || fail "a plain click was taken for a stroke"
hand "key ff1b"
wait_for 30 sh -c "$(declare -f shell_eval desktop_menu_open); ! desktop_menu_open" || fail "Escape left the menu open"
# The button is the program's again after the replay.
sleep 0.8
draw_l 750 150
wait_in "$QS_STATUS_LOG" "$recognised" 3 50 || fail "an L after the plain click was not recognised"
"$bin" --quit || fail "--quit failed"
wait_for 100 ended "$app" || fail "the program did not end after --quit"
# The hand's session ends with its connection; the Shell must live on.
exec {hand_in}>&-
wait "$hand_pid" || fail "the hand ended badly: $(cat "$work/hand.err")"
session_gone() {
    ! gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop --object-path "$hand_session" |
        grep -qF org.gnome.Mutter.RemoteDesktop.Session
}
wait_for 50 session_gone || fail "the hand's RemoteDesktop session outlived its connection"
gdbus call --session --dest org.gnome.Shell --object-path /org/quillstorm/Quillstorm/Shell \
    --method org.quillstorm.Quillstorm.Shell.Hello >/dev/null || fail "the Shell did not outlive the hand's session"
echo "gnome: window commands, typing into GTK and Qt, strokes over the desktop: all checked"
