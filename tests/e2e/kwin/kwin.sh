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

# The points of a patron drawn as two strokes of an "L" in the 64x48 box a 200x200 L fills:
# 21 points from corner $1 to corner $2, 20 more on to corner $3 (corners "X,Y" of that box).
patron_points() {
    # Decimal commas, each number after a dot, as the patron file writes them.
    awk -v a="$1" -v b="$2" -v c="$3" '
        function n(v, t) { t = sprintf("%g", v); gsub(/\./, ",", t); return "." t }
        BEGIN {
            split(a, p, ","); split(b, q, ","); split(c, r, ",")
            for (i = 0; i <= 20; i++) { xs = xs n(p[1] + (q[1] - p[1]) * i / 20); ys = ys n(p[2] + (q[2] - p[2]) * i / 20) }
            for (i = 1; i <= 20; i++) { xs = xs n(q[1] + (r[1] - q[1]) * i / 20); ys = ys n(q[2] + (r[2] - q[2]) * i / 20) }
            print xs; print ys
        }'
}
# write_patrons NAME CORNERS ACTION [NAME CORNERS ACTION]...: the patron file with one patron a
# triple, CORNERS being the three corners patron_points takes.
write_patrons() {
    local out="" name corners action points
    while [ $# -ge 3 ]; do
        name=$1 corners=$2 action=$3
        shift 3
        # shellcheck disable=SC2086
        points=$(patron_points $corners)
        out+=$(printf '[%s]\r\nInd=41\r\nX=%s\r\nY=%s\r\nActionassocié=%s\r\n' "$name" \
            "$(sed -n 1p <<<"$points")" "$(sed -n 2p <<<"$points")" "$action")
        out+=$'\n'
    done
    printf '%s' "$out" | iconv -f UTF-8 -t CP1252 >"$patrons"
}
# The patron of the "L" that draw_l draws: down, then to the right.
write_l_patron() { write_patrons EL "0,0 0,48 64,48" "$1"; }

# draw_path X Y DX1 DY1 DX2 DY2: two strokes with the right button from (X, Y), by (DX1, DY1)
# then by (DX2, DY2).
draw_path() {
    local x=$1 y=$2
    "$pointer" "move $x $y" "sleep 50" "press right" "sleep 30" "drag $((x + $3)) $((y + $4)) 20 5" \
        "drag $((x + $3 + $5)) $((y + $4 + $6)) 20 5" "release right" "sleep 100"
}
# An "L" drawn from ($1, $2): 200 px down, then 200 px right.
draw_l() { draw_path "${1:-100}" "${2:-100}" 0 200 200 0; }

# A stroke noticed within 700 ms of the previous notice is shown, not recognised: a user's next
# gesture comes after that pause.
next_stroke_pause() { sleep 0.8; }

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

# place CLASS X Y W H: KWin puts the window of CLASS there, shown and active; fails when KWin
# has no such window.
place() {
    [ "$(kwin_query "var r = 0; workspace.clientList().forEach(function (c) { if (c.resourceClass == '$1') {
        c.minimized = false; c.setMaximize(false, false); c.frameGeometry = {x: $2, y: $3, width: $4, height: $5};
        workspace.activeClient = c; r = 1; } }); return r;")" = 1 ]
}

# start_witness [CLASS [X Y W H]]: a witness window (log: witness.out, or CLASS.out for another
# class than the first), by default at the top left corner so that the strokes fall on it.
start_witness() {
    local class=${1:-qs-witness} log=$work/witness.out
    [ "$class" = qs-witness ] || [ "$class" = qs-excluded ] || log=$work/$class.out
    "$witness" "$class" >"$log" 2>"$work/$class.err" &
    helpers+=($!)
    wait_in "$log" '^shown' || fail "the witness window $class did not show"
    wait_for 50 place "$class" "${2:-0}" "${3:-0}" "${4:-700}" "${5:-500}" || fail "KWin does not show the witness $class"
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
    # The effect takes the button again after a stroke: a second one is captured and acted on.
    next_stroke_pause
    draw_l 120 120
    wait_in "$work/app.err" 'capture : trait terminé' 2 || fail "a second L was not captured"
    recognised 2 || fail "the second L was not recognised"
    wait_for 50 sh -c "[ \$(wc -l <'$work/ran') -ge 2 ]" || fail "the action of the second L did not run"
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
    wl-copy 'copié avant le geste' || fail "wl-copy did not take the user's text"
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
    # What the user had copied before is on the clipboard again once the typing is over.
    wait_for 50 sh -c '[ "$(wl-paste --no-newline)" = "copié avant le geste" ]' ||
        fail "the clipboard holds '$(wl-paste --no-newline 2>&1)' after the typing"
    ;;
commands)
    # Each window command, seen in KWin's own state, from one run of the program: a patron of its
    # own for each command, each an "L" turned another way, drawn over the first witness.
    write_patrons AGR "0,0 0,48 64,48" C:Agrandir CAS "64,0 64,48 0,48" C:Cascade \
        HOR "0,48 0,0 64,0" C:Horizontal VER "64,48 64,0 0,0" C:Vertical DIM "0,0 64,0 64,48" C:Diminuer \
        BUR "0,48 64,48 64,0" C:Bureau FER "64,0 0,0 0,48" C:Fermer
    start_witness qs-witness
    start_witness qs-witness2 720 300 500 400
    start_app
    strokes=0
    # command NAME: the user draws the command's patron (from 100,100), after the pause between
    # two gestures; the status line names it.
    command() {
        ((strokes == 0)) || next_stroke_pause
        case $1 in
        Agrandir) draw_path 100 100 0 200 200 0 ;;
        Cascade) draw_path 300 100 0 200 -200 0 ;;
        Horizontal) draw_path 100 300 0 -200 200 0 ;;
        Vertical) draw_path 300 300 0 -200 -200 0 ;;
        Diminuer) draw_path 100 100 200 0 0 200 ;;
        Bureau) draw_path 100 300 200 0 0 -200 ;;
        Fermer) draw_path 300 100 -200 0 0 200 ;;
        esac
        recognised "$((++strokes))" || fail "the stroke of C:$1 was not recognised"
        grep "retrouvé.*Action: " "$QS_STATUS_LOG" | tail -1 | grep -q "C:$1" ||
            fail "the stroke of C:$1 ran $(grep "retrouvé.*Action: " "$QS_STATUS_LOG" | tail -1)"
    }
    # witness_is CLASS PATTERN: waits until the window line of CLASS matches PATTERN.
    witness_is() {
        local i
        for ((i = 0; i < 30; i++)); do
            window_of "$1" | grep -qE "$2" && return 0
            sleep 0.1
        done
        return 1
    }
    command Agrandir
    witness_is qs-witness ':shown:.*:max$' || fail "Agrandir did not maximise the window: $(window_of qs-witness)"
    # Drawn again over the maximised window, it gives the window its place back.
    command Agrandir
    witness_is qs-witness ':shown:0,0,700x500:normal$' || fail "the second Agrandir did not restore the window: $(window_of qs-witness)"
    command Horizontal
    # One above the other, each as wide as the 1280x800 screen, half as high.
    witness_is qs-witness ':shown:0,(0|400),1280x400:' && witness_is qs-witness2 ':shown:0,(0|400),1280x400:' &&
        [ "$(windows | grep -oE '0,(0|400),1280x400' | sort -u | wc -l)" = 2 ] || fail "Horizontal did not tile the windows: $(windows)"
    command Vertical
    witness_is qs-witness ':shown:(0|640),0,640x800:' && witness_is qs-witness2 ':shown:(0|640),0,640x800:' &&
        [ "$(windows | grep -oE '(0|640),0,640x800' | sort -u | wc -l)" = 2 ] || fail "Vertical did not put the windows side by side: $(windows)"
    command Cascade
    # Two thirds of the screen each, one below and right of the other.
    witness_is qs-witness ':shown:.*,853x533:' && witness_is qs-witness2 ':shown:.*,853x533:' &&
        [ "$(windows | grep -oE '[0-9]+,[0-9]+,853x533' | sort -u | wc -l)" = 2 ] || fail "Cascade did not place the windows: $(windows)"
    place qs-witness 0 0 700 500 || fail "the witness could not be put back"
    command Diminuer
    witness_is qs-witness ':min:' || fail "Diminuer did not minimise the window: $(window_of qs-witness)"
    witness_is qs-witness2 ':shown:' || fail "Diminuer minimised the other window too: $(windows)"
    place qs-witness 0 0 700 500 || fail "the witness could not be shown again"
    showing() { [ "$(qdbus org.kde.KWin /KWin org.freedesktop.DBus.Properties.Get org.kde.KWin showingDesktop)" = "$1" ]; }
    export -f showing
    command Bureau
    wait_for 30 showing true || fail "Bureau did not show the desktop: $(windows)"
    # Drawn again, Bureau brings the windows back.
    command Bureau
    wait_for 30 showing false || fail "the second Bureau did not bring the windows back: $(windows)"
    place qs-witness 0 0 700 500 || fail "the witness could not be put back"
    command Fermer
    wait_for 50 sh -c "! kill -0 ${helpers[0]}" || fail "Fermer did not close the window"
    kill -0 "${helpers[1]}" || fail "Fermer closed the other window too"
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
