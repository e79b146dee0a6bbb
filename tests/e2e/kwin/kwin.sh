#!/usr/bin/env bash
# The real program on a headless KWin (run inside tests/e2e/kwin/kwindesktop.sh), driven by fake
# input as a user's hand:
#   kwin.sh stroke | click | excluded | typing | commands | grant | quit
set -euo pipefail
scenario=${1:?scenario}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
: "${QS_BUILD_DIR:?QS_BUILD_DIR is not set}"
bin=$QS_BUILD_DIR/src/app/quillstorm
pointer=$QS_BUILD_DIR/tests/e2e/kwin/qs_kwin_pointer
witness=$QS_BUILD_DIR/tests/e2e/sway/qs_sway_witness
sink=$QS_BUILD_DIR/tests/e2e/actions/qs_text_sink
for tool in "$bin" "$pointer" "$witness" "$sink"; do
    [ -x "$tool" ] || { echo "kwin: $tool is not built" >&2; exit 1; }
done

work=$(mktemp -d /tmp/qs-kwin.XXXXXX)
export HOME=$work/home QS_STATUS_LOG=$work/status.log
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quillstorm"
patrons=$XDG_CONFIG_HOME/quillstorm/quillstorm.AI
app_pid=
icons=$(lines_in "$QS_E2E_TRAY_LOG" '^item ')
helpers=()
cleanup() {
    local p
    [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
    for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${helpers[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    for f in status.log app.err witness.out; do
        [ -e "$work/$f" ] && { echo "--- $f" >&2; tail -60 "$work/$f" >&2; }
    done
    echo "--- KWin's windows" >&2
    windows >&2 || true
    exit 1
}

# kwin_query EXPRESSION: what a KWin script finds, through its print in KWin's output.
kwin_query() {
    local token="qsq$$_$RANDOM$RANDOM" file="$work/query.js" id
    printf 'print("%s " + (function () { %s })());\n' "$token" "$1" >"$file"
    id=$(qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript "$file" "$token")
    qdbus org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    wait_for 20 grep -q "$token " "$QS_E2E_KWIN_LOG" || true
    qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript "$token" >/dev/null
    grep -o "$token .*" "$QS_E2E_KWIN_LOG" | tail -1 | cut -d' ' -f2-
}
# One line a window: class, minimised, the frame, whether it fills the work area.
windows() {
    kwin_query 'var out = []; workspace.clientList().forEach(function (c) {
        var g = c.frameGeometry, a = workspace.clientArea(KWin.MaximizeArea, c);
        out.push(c.resourceClass + ":" + (c.minimized ? "min" : "shown") + ":" + g.x + "," + g.y + "," + g.width + "x" + g.height +
            ":" + (g.width >= a.width && g.height >= a.height ? "max" : "normal")); });
        return out.join(" | ");'
}
window_of() { windows | tr '|' '\n' | sed 's/^ *//; s/ *$//' | grep "^$1:" | head -1; }

# The patron of the "L" that draw_l draws: 21 points down, then 20 to the right.
write_l_patron() {
    local action=$1 xs="" ys="" i
    for ((i = 0; i <= 20; i++)); do xs+=".0"; ys+=".$(awk "BEGIN{printf \"%g\", $i*2.4}" | tr . ,)"; done
    for ((i = 1; i <= 20; i++)); do xs+=".$(awk "BEGIN{printf \"%g\", $i*3.2}" | tr . ,)"; ys+=".48"; done
    printf '[EL]\r\nInd=41\r\nX=%s\r\nY=%s\r\nActionassocié=%s\r\n' "$xs" "$ys" "$action" |
        iconv -f UTF-8 -t CP1252 >"$patrons"
}

# An "L" drawn with the right button from ($1, $2): 200 px down, then 200 px right.
draw_l() {
    local x=${1:-100} y=${2:-100}
    "$pointer" "move $x $y" "sleep 50" "press right" "sleep 30" "drag $x $((y + 200)) 20 5" \
        "drag $((x + 200)) $((y + 200)) 20 5" "release right" "sleep 100"
}

start_app() {
    : >"$work/app.err"
    "$bin" --verbose >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    wait_in "$work/app.err" 'capture : (démarrée|ne démarre pas)' 1 100 || fail "the program did not start its capture"
    grep -q 'capture : démarrée' "$work/app.err" || fail "the capture did not start"
    wait_for 100 qdbus org.quillstorm.Quillstorm || fail "the program did not take its bus name"
    # Its icon goes to the panel's notification area.
    wait_in "$QS_E2E_TRAY_LOG" "^item " "$((++icons))" 100 || fail "the program's icon did not reach the notification area"
}

quit_app() {
    "$bin" --quit || fail "--quit failed"
    local i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$app_pid" 2>/dev/null || fail "the program did not end after --quit"
    wait "$app_pid" || fail "the program ended with status $?"
    app_pid=
}

# The witness window, put at the top left corner so that the strokes fall on it.
start_witness() {
    "$witness" "${1:-qs-witness}" >"$work/witness.out" 2>"$work/witness.err" &
    helpers+=($!)
    wait_in "$work/witness.out" '^shown' || fail "the witness window did not show"
    local i
    for ((i = 0; i < 50; i++)); do
        [ "$(kwin_query "var r = 0; workspace.clientList().forEach(function (c) { if (c.resourceClass == '${1:-qs-witness}') {
            c.frameGeometry = {x: 0, y: 0, width: 700, height: 500}; workspace.activeClient = c; r = 1; } }); return r;")" = 1 ] &&
            return 0
        sleep 0.1
    done
    fail "KWin does not show the witness"
}

# The status line says "Patron … retrouvé!", then adds the action: one "Action:" line a stroke.
recognised() { wait_in "$QS_STATUS_LOG" "retrouvé.*Action: " "${1:-1}" 50; }

case "$scenario" in
stroke)
    # A recognised stroke runs its action; nothing of it reaches the window it was drawn over.
    printf '#!/bin/sh\necho ran >>"%s"\n' "$work/ran" >"$work/act.sh"
    chmod +x "$work/act.sh"
    write_l_patron "P:$work/act.sh"
    start_witness
    start_app
    draw_l 100 100
    recognised || fail "the L was not recognised"
    wait_for 50 test -s "$work/ran" || fail "the action of the L did not run"
    ! grep -qE '^(press|release) 3' "$work/witness.out" || fail "the stroke reached the window"
    # The effect takes the button again after a stroke: a second one is captured too (its action
    # waits on the first one's feedback, as on sway).
    draw_l 120 120
    wait_in "$work/app.err" 'capture : trait terminé' 2 || fail "a second L was not captured"
    ! grep -qE '^(press|release) 3' "$work/witness.out" || fail "the second stroke reached the window"
    ;;
click)
    # A right click without a stroke reaches the window under the pointer; the left button is
    # never touched.
    write_l_patron "T:x"
    start_witness
    start_app
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "the plain right click did not reach the window"
    grep -q '^press 3 ' "$work/witness.out" || fail "the replayed click has no press"
    "$pointer" "move 320 320" "press left" "drag 360 360 8 5" "release left" "sleep 100"
    wait_in "$work/witness.out" '^release 1' || fail "the left button did not reach the window"
    grep -q '^drag 3[4-6][0-9] ' "$work/witness.out" || fail "the left drag's motion did not reach the window"
    # The effect takes the button again after a click it gave back.
    "$pointer" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' 2 || fail "a second right click did not reach the window"
    draw_l 100 100
    recognised || fail "after the clicks, the L was not recognised"
    ;;
excluded)
    # A stroke over an excluded application is the application's: its press, motion and release.
    write_l_patron "T:x"
    printf '[Capture]\nExcludedClasses=qs-excluded\n' >"$XDG_CONFIG_HOME/quillstorm/quillstorm.conf"
    start_witness qs-excluded
    start_app
    draw_l 100 100
    wait_in "$work/witness.out" '^release 3' || fail "the stroke's release did not reach the excluded window"
    grep -q '^press 3 ' "$work/witness.out" || fail "the stroke's press did not reach the excluded window"
    [ "$(lines_in "$work/witness.out" '^drag ')" -ge 20 ] || fail "the stroke's motion did not reach the excluded window"
    ! grep -q "retrouvé\|inconnu" "$QS_STATUS_LOG" 2>/dev/null || fail "the excluded window's stroke was recognised"
    # Beside the excluded window the button is the gestures'.
    draw_l 800 100
    recognised || fail "beside the excluded window, the L was not recognised"
    ;;
typing)
    # "T:" text with accents and characters no US key has, typed into a Qt window on Wayland.
    write_l_patron 'T:Crème brûlée, ça fait 5 € ½{ENTER}-fin'
    start_app
    "$sink" sink "$work/sink.txt" "$work/sink.keys" >/dev/null 2>&1 &
    helpers+=($!)
    sleep_until_window() { [ "$(kwin_query "return workspace.clientList().some(function (c) { return c.caption == 'sink'; });")" = true ]; }
    for ((i = 0; i < 50; i++)); do sleep_until_window && break; sleep 0.1; done
    kwin_query "var r = 0; workspace.clientList().forEach(function (c) { if (c.caption == 'sink') {
        workspace.activeClient = c; r = 1; } }); return r;" | grep -q 1 || fail "the text window did not show"
    draw_l 800 100
    recognised || fail "the L was not recognised"
    expected=$'Crème brûlée, ça fait 5 € ½\n-fin'
    wait_for 100 sh -c "[ \"\$(cat '$work/sink.txt' 2>/dev/null)\" = \"\$1\" ]" _ "$expected" ||
        fail "typed text arrived as '$(cat "$work/sink.txt" 2>/dev/null)'"
    ;;
commands)
    # Each window command, seen in KWin's own state. The program is started afresh for each one,
    # with the L bound to it, and ended with --quit.
    start_witness
    command_stroke() {
        write_l_patron "C:$1"
        : >"$QS_STATUS_LOG"
        start_app
        draw_l 100 100
        recognised || fail "the L of C:$1 was not recognised"
    }
    witness_is() {
        local i
        for ((i = 0; i < 30; i++)); do
            window_of qs-witness | grep -qE "$1" && return 0
            sleep 0.1
        done
        return 1
    }
    command_stroke Agrandir
    witness_is ':shown:.*:max$' || fail "Agrandir did not maximise the window: $(window_of qs-witness)"
    quit_app
    command_stroke Cascade
        # Two thirds of the 1280x800 screen.
    witness_is ':shown:.*,853x533:' || fail "Cascade did not place the window: $(window_of qs-witness)"
    quit_app
    command_stroke Horizontal
    witness_is ':shown:0,0,1280x800:' || fail "Horizontal did not tile the window: $(window_of qs-witness)"
    quit_app
    command_stroke Diminuer
    witness_is ':min:' || fail "Diminuer did not minimise the window: $(window_of qs-witness)"
    quit_app
    kwin_query "workspace.clientList().forEach(function (c) { if (c.resourceClass == 'qs-witness') { c.minimized = false;
        c.frameGeometry = {x: 0, y: 0, width: 700, height: 500}; workspace.activeClient = c; } }); return 1;" >/dev/null
    command_stroke Bureau
    showing() { [ "$(qdbus org.kde.KWin /KWin org.freedesktop.DBus.Properties.Get org.kde.KWin showingDesktop)" = true ]; }
    export -f showing
    wait_for 30 showing || fail "Bureau did not show the desktop: $(windows)"
    quit_app
    qdbus org.kde.kglobalaccel /component/kwin org.kde.kglobalaccel.Component.invokeShortcut "Show Desktop" >/dev/null
    command_stroke Fermer
    wait_for 50 sh -c "! kill -0 ${helpers[0]}" || fail "Fermer did not close the window"
    quit_app
    ;;
grant)
    # On a user's desktop (kwindesktop.sh --permission-checks) KWin gives its fake input only to a
    # program whose installed desktop file asks for it: the program installed into the user's own
    # prefix, its entry found once kbuildsycoca5 has read it, gives clicks back and so takes the
    # button. The test's pointer asks the same way; a copy of it at another path is refused.
    cmake --install "$QS_BUILD_DIR" --prefix "$QS_E2E_USER_PREFIX" --component quillstorm >"$work/install.log" ||
        fail "cmake --install: $(cat "$work/install.log")"
    bin=$QS_E2E_USER_PREFIX/bin/quillstorm
    printf '[Desktop Entry]\nType=Application\nName=pointer\nExec=%s\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n' \
        "$pointer" >"$XDG_DATA_HOME/applications/qs-test-pointer.desktop"
    kbuildsycoca5 >"$work/sycoca.log" 2>&1 || fail "kbuildsycoca5: $(cat "$work/sycoca.log")"
    cp "$pointer" "$work/pointer-copy"
    ! "$work/pointer-copy" "move 1 1" 2>"$work/copy.err" || fail "KWin gave fake input to a program no desktop file names"
    grep -q "refuse l'entrée simulée" "$work/copy.err" || fail "the copy was not refused as expected: $(cat "$work/copy.err")"
    write_l_patron "T:x"
    start_witness
    start_app
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "the installed program did not give the plain click back"
    draw_l 100 100
    recognised || fail "the L was not recognised"
    ;;
quit)
    # Start-up on KWin chooses the Wayland platform and the KWin back-end; --quit ends the program
    # and gives the button back to the applications.
    write_l_patron "T:x"
    start_witness
    start_app
    grep -q 'Xwayland\|X11' "$work/app.err" && fail "the start on KWin spoke of X11: $(cat "$work/app.err")"
    quit_app
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "after --quit the right button did not reach the window"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
