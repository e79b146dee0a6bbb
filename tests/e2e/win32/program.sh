#!/usr/bin/env bash
# The whole Quillstorm.exe under Wine, in Wine's virtual desktop on the X display that
# scripts/windows.sh started (DISPLAY, WINEPREFIX and WINEPATH come from the test preset):
#   program.sh open    an L stroke runs its "P:" action: a program starts
#   program.sh type    an L stroke runs its "T:" action: the text arrives in a Wine edit window,
#                      and leaving through the tray menu writes the patron file
#   program.sh second  a second start shows the running program's window and ends; one with
#                      --options opens the running program's options window and ends
#   program.sh shutdown an L stroke runs the shut-down command: Wine's shell has no dialog of its
#                      own, so the program's own one comes up; "Annuler" closes it, the program
#                      goes on; "Fermer la session" ends the session (ExitWindowsEx), and the
#                      program writes its patrons as it is ended
#   program.sh trail   with the trail on, a stroke being drawn shows the trail window, which is
#                      gone at the release; a Ctrl-drag shows none
#   program.sh autostart  --autostart on writes the user's Run value with the exe's quoted path,
#                      off removes it, off again says it was absent
#   program.sh perapp  an L begun over the text window runs the patron's action for that program
#                      (its file name), one begun elsewhere the patron's own
#   program.sh share   a stroke like no patron names the nearest one; --export and --import reach
#                      the running program through its pipe; a file that is no patron file is
#                      refused; the patron file waits for the usual save
set -euo pipefail

scenario=${1:?usage: program.sh open|type}
build=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}
exe=$build/src/app/Quillstorm.exe
sink=$build/tests/e2e/win32/qs_win_TextSink.exe
wine=${QS_WINE:-/usr/lib/wine/wine64}
# The real Windows platform plugin, not the test preset's headless one.
unset WINEQT_QPA_PLATFORM
[ -n "${DISPLAY:-}" ] || { echo "program: no DISPLAY (run through scripts/windows.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/qs-winprogram.XXXXXX)
pids=()
app_pid=
cleanup() {
    local pid
    for pid in "${pids[@]}" $app_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { fail_showing "$scenario" 200 "$*" "$work"/*.log "$work"/*.txt "$work"/*.AI; }

. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/wine-lib.sh"

patrons=$work/Quillstorm.AI
export QS_PATRON_FILE="Z:${patrons//\//\\}" QS_STATUS_LOG="Z:${work//\//\\}\\status.log"
export QS_STARTED_MARK="Z:${work//\//\\}\\started.txt"

# The program, once its start is over: its capture has started, then its window has faded in and
# out to the notification area (a fade so quick that no look saw the window is over too).
window_shown() { "$wine" "$sink" --visible Quillstorm; }
window_gone() { ! window_shown; }
start_app() {
    "$wine" "$exe" --verbose >"$work/app.log" 2>&1 &
    app_pid=$!
    wait_in "$work/app.log" 'capture : (démarrée|ne démarre pas)' 1 300 || fail "the program did not start"
    grep -q 'capture : démarrée' "$work/app.log" || fail "the capture did not start"
    wait_for 100 window_shown || true
    wait_for 200 window_gone || fail "the window did not go to the notification area"
}

recognised() { grep -q 'Patron EL retrouv' "$work/status.log"; }

case "$scenario" in
open)
    write_l_patron "$patrons" "P:Z:${sink//\//\\}"
    start_app
    draw_l
    wait_for 100 recognised || fail "the stroke was not recognised"
    wait_for 100 grep -q started "$work/started.txt" || fail "the \"P:\" program did not start"
    ;;
type)
    write_l_patron "$patrons" "T:Salut é€!"
    start_app
    "$wine" "$sink" sink "Z:${work//\//\\}\\sink.txt" &
    pids+=($!)
    wait_for 100 test -e "$work/sink.txt" || fail "no text window"
    sleep 0.5
    draw_l
    wait_for 100 recognised || fail "the stroke was not recognised"
    wait_for 100 grep -q 'Salut é€!' "$work/sink.txt" || fail "the text did not arrive: $(cat "$work/sink.txt")"
    # Leave through the tray menu ("Exit", its last item): the patron file is written back.
    xdotool mousemove 1013 757 click 1
    sleep 1
    xdotool key Up Return
    wait_for 100 sh -c "! kill -0 $app_pid" || fail "the program did not end from the tray menu"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    grep -q '^\[Pos\]' "$patrons" || fail "leaving did not write the patron file"
    grep -q '^\[EL\]' "$patrons" || fail "the patron was not written back"
    ;;
second)
    write_l_patron "$patrons" "T:x"
    start_app
    timeout 30 "$wine" "$exe" >"$work/second.log" 2>&1 || fail "the second start did not end by itself"
    wait_for 50 window_shown || fail "the running program's window was not shown"
    timeout 30 "$wine" "$exe" --options >"$work/options.log" 2>&1 || fail "the start with --options did not end by itself"
    wait_for 50 "$wine" "$sink" --visible Réglages || fail "the running program's options window was not shown"
    kill -0 "$app_pid" || fail "the running program ended"
    ;;
shutdown)
    write_l_patron "$patrons" "C:Fin"
    start_app
    draw_l
    wait_for 100 recognised || fail "the stroke was not recognised"
    wait_for 100 "$wine" "$sink" --visible "Fin de session" || fail "no shut-down dialog"
    [ -z "${QS_SHUTDOWN_SHOT:-}" ] || /usr/bin/import -window root "$QS_SHUTDOWN_SHOT"
    # Its default button is "Annuler".
    xdotool key Return
    wait_for 50 sh -c "! '$wine' '$sink' --visible 'Fin de session'" || fail "\"Annuler\" did not close the dialog"
    kill -0 "$app_pid" || fail "the program ended"
    : >"$work/status.log"
    draw_l
    wait_for 100 recognised || fail "the second stroke was not recognised"
    wait_for 100 "$wine" "$sink" --visible "Fin de session" || fail "no shut-down dialog the second time"
    # From "Annuler" (the focus) back to "Fermer la session".
    xdotool key shift+Tab space
    wait_for 100 sh -c "! kill -0 $app_pid" || fail "the session's end did not end the program"
    app_pid=
    grep -q '^\[Pos\]' "$patrons" || fail "the program did not write its patrons as the session ended"
    ;;
trail)
    write_l_patron "$patrons" "T:x"
    printf '[Display]\r\nTrail=true\r\n' >"$work/quillstorm.conf"
    start_app
    trail_shown() { "$wine" "$sink" --visible Trace; }
    trail_gone() { ! trail_shown; }
    trail_gone || fail "the trail shows before any stroke"
    xdotool mousemove 100 100 sleep 0.05 mousedown 3 sleep 0.05
    for i in $(seq 1 20); do xdotool mousemove 100 $((100 + i * 10)) sleep 0.01; done
    wait_for 50 trail_shown || fail "no trail while the stroke is drawn"
    [ -z "${QS_TRAIL_SHOT:-}" ] || /usr/bin/import -window root "$QS_TRAIL_SHOT"
    xdotool mouseup 3
    wait_for 50 trail_gone || fail "the trail stayed after the release"
    # Ctrl held: the press is the application's and draws nothing.
    xdotool keydown ctrl mousemove 300 100 sleep 0.05 mousedown 3 sleep 0.05
    for i in $(seq 1 20); do xdotool mousemove $((300 + i * 10)) 100 sleep 0.01; done
    sleep 0.5
    trail_gone || { xdotool mouseup 3 keyup ctrl; fail "a Ctrl-drag showed the trail"; }
    xdotool mouseup 3 keyup ctrl
    ;;
autostart)
    run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
    "$wine" reg delete "$run_key" /v Quillstorm /f >/dev/null 2>&1 || true
    timeout 30 "$wine" "$exe" --autostart on >"$work/on.log" 2>&1 || fail "--autostart on failed"
    "$wine" reg query "$run_key" /v Quillstorm >"$work/value.txt" 2>&1 || fail "no Run value after --autostart on"
    # reg prints the value as: Quillstorm  REG_SZ  "Z:\...\Quillstorm.exe"
    exe_dos="Z:${exe//\//\\}"
    grep -qF "REG_SZ" "$work/value.txt" && grep -qiF "\"$exe_dos\"" "$work/value.txt" ||
        fail "the Run value is not the quoted path of $exe_dos"
    timeout 30 "$wine" "$exe" --autostart off >"$work/off.log" 2>&1 || fail "--autostart off failed"
    ! "$wine" reg query "$run_key" /v Quillstorm >/dev/null 2>&1 || fail "the Run value stayed after --autostart off"
    timeout 30 "$wine" "$exe" --autostart off >"$work/again.log" 2>&1 || fail "a second --autostart off failed"
    ;;
perapp)
    write_l_patron "$patrons" "T:partout"
    printf 'Action.qs_win_TextSink.exe=T:ici\r\n' >>"$patrons"
    start_app
    "$wine" "$sink" sink "$(wine_path "$work/sink.txt")" &
    pids+=($!)
    wait_for 100 test -e "$work/sink.txt" || fail "no text window"
    sleep 0.5
    draw_l 100 100
    wait_for 100 grep -q 'Action pour qs_win_TextSink.exe: T:ici' "$work/status.log" ||
        fail "the program's own action was not chosen"
    wait_for 100 grep -q '^ici' "$work/sink.txt" || fail "the text window got: $(cat "$work/sink.txt")"
    sleep 1
    draw_l 600 300
    wait_for 100 grep -q 'Action: T:partout' "$work/status.log" || fail "the patron's own action was not chosen"
    wait_for 100 grep -q '^icipartout' "$work/sink.txt" || fail "the text window got: $(cat "$work/sink.txt")"
    ;;
share)
    write_l_patron "$patrons" "T:x"
    start_app
    before=$(md5sum <"$patrons")
    # A flat line, like no patron.
    moves=()
    for ((i = 1; i <= 30; i++)); do moves+=(mousemove $((300 + i * 10)) 400 sleep 0.01); done
    xdotool mousemove 300 400 sleep 0.05 mousedown 3 sleep 0.05 "${moves[@]}" mouseup 3
    wait_for 100 grep -qE 'Patron inconnu / le plus proche : EL, .cart [0-9]+ pour 25' "$work/status.log" ||
        fail "the nearest patron was not named"
    win=$(wine_path "$work")
    timeout 60 "$wine" "$exe" --export "$win\\out.AI" >"$work/export.log" 2>&1 || fail "--export failed"
    wait_for 300 grep -q '^\[EL\]' "$work/out.AI" || fail "the running program did not export"
    grep -q '^\[Pos\]' "$work/out.AI" && fail "the export holds the window position"
    printf '[ROND]\r\nInd=3\r\nX=.0.32.0\r\nY=.0.24.48\r\n[VEE]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.48.0\r\n' >"$work/other.AI"
    timeout 60 "$wine" "$exe" --import "$win\\other.AI" >"$work/import.log" 2>&1 || fail "--import failed"
    wait_for 300 grep -q '^2 patrons import' "$work/status.log" || fail "the import was not told"
    head -c 2048 /dev/urandom >"$work/noise.AI"
    timeout 60 "$wine" "$exe" --import "$win\\noise.AI" >"$work/noise.log" 2>&1 || fail "--import failed"
    wait_for 300 grep -q "n'est pas un fichier de patrons" "$work/status.log" || fail "the file of noise was not refused"
    [ "$(md5sum <"$patrons")" = "$before" ] || fail "the patron file changed before the usual save"
    ;;
*)
    echo "program: unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok ($scenario)"
