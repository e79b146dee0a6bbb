#!/usr/bin/env bash
# The real program on a headless KWin (run inside tests/e2e/kwin/kwindesktop.sh), driven by fake
# input as a user's hand:
#   kwin.sh stroke | click | excluded | typing | commands | grant | quit
set -euo pipefail
scenario=${1:?scenario}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
desktop=kwin
pointer=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}/tests/e2e/kwin/qs_kwin_pointer
. "$here/../wayland/scenario.sh"
icons=$(lines_in "$QS_E2E_TRAY_LOG" '^item ')
desktop_state() {
    echo "--- KWin's windows"
    windows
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

# The start is over once the program has its bus name and its icon is in the notification area.
app_started() {
    wait_for 100 qdbus org.quillstorm.Quillstorm || fail "the program did not take its bus name"
    wait_in "$QS_E2E_TRAY_LOG" "^item " "$((++icons))" 100 || fail "the program's icon did not reach the notification area"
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
    run_witness "$class" "$log"
    wait_for 50 place "$class" "${2:-0}" "${3:-0}" "${4:-700}" "${5:-500}" || fail "KWin does not show the witness $class"
}

case "$scenario" in
stroke) scenario_stroke ;;
click)
    # A right click without a stroke reaches the window under the pointer; the left button is
    # never touched.
    write_l_patron "T:x"
    start_witness
    start_app
    clicks_reach_window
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
    window_had_it "stroke over the excluded window" 20
    # Beside the excluded window the button is the gestures'.
    draw_l 800 100
    recognised || fail "beside the excluded window, the L was not recognised"
    ;;
typing)
    # "T:" text with accents and characters no US key has, typed into a Qt window on Wayland.
    typing_patron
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
    text_arrived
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
    # The build tree's program, named by no desktop file, is refused fake input once it has taken
    # the button: it says so and gives the button back to the windows.
    "$QS_BUILD_DIR/src/app/quillstorm" --verbose >"$work/refused.out" 2>"$work/refused.err" &
    app_pid=$!
    wait_in "$work/refused.err" "capture : ne démarre pas .KWin refuse l'entrée simulée" 1 100 ||
        fail "the program without a desktop file was not refused: $(cat "$work/refused.err")"
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "the refused program kept the button"
    kill "$app_pid" && wait "$app_pid" || true
    start_app
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' 2 || fail "the installed program did not give the plain click back"
    draw_l 100 100
    recognised || fail "the L was not recognised"
    ;;
quit)
    # Start-up on KWin chooses the Wayland platform and the KWin back-end; --quit ends the program
    # and gives the button back to the applications.
    write_l_patron "T:x"
    start_witness
    start_app
    started_without_x11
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
