#!/usr/bin/env bash
# What gesture-tool users asked for, on the real program, run inside tests/e2e/xdesktop.sh:
#   exchange.sh nearmiss  a stroke like no patron names the nearest one and its distance, in the
#                         status line and beside the pointer; with no patron nothing more is said
#   exchange.sh perapp    the application under the press picks the patron's action for it (typed
#                         into that window), the others get the patron's own; "Choisir une
#                         fenêtre…" in the Actions window names an application and its action
#                         reaches the patron file
#   exchange.sh samples   "Ajouter un exemple" adds the drawing to the selected patron, shown
#                         beside its first sample, with its action, in the file; then --import
#                         with no program running starts one that imports
#   exchange.sh share     export and import from the "Fichier" menu and from the command line to
#                         the running program; a 50 MB file, a file of 500 patrons, a file that is
#                         no patron file and an export to a read-only folder are told and lose
#                         nothing; the patron file waits for the usual save
set -euo pipefail
scenario=${1:?usage: exchange.sh nearmiss|perapp|samples|share}
. "$(dirname "$0")/app.sh"

conf=$XDG_CONFIG_HOME/quillstorm/quillstorm.conf

# A stroke like no patron of these tests: a flat line to the right.
draw_flat() {
    local x=${1:-600} y=${2:-500} i
    xdotool mousemove "$x" "$y" mousedown 3
    sleep 0.05
    for ((i = 1; i <= 30; i++)); do xdotool mousemove $((x + i * 10)) $((y + (i % 3))); done
    xdotool mouseup 3
}

# The L of draw_l, begun at ($1, $2).
draw_l_at() {
    local x=$1 y=$2 i
    xdotool mousemove "$x" "$y" mousedown 3
    sleep 0.05
    for ((i = 1; i <= 20; i++)); do xdotool mousemove "$x" $((y + i * 10)); done
    for ((i = 1; i <= 20; i++)); do xdotool mousemove $((x + i * 10)) $((y + 200)); done
    xdotool mouseup 3
}

# Appends a section to the patron file (Windows-1252 on disk).
add_section() {
    printf '%s' "$1" | iconv -f UTF-8 -t CP1252 >>"$patrons"
}

# Waits for the program's window named $1 (an extended regular expression) and sets box to it.
wait_box() {
    box=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "no window named $1"
}

case "$scenario" in
nearmiss)
    rm -f "$patrons"
    start_app_hidden
    draw_flat
    wait_status '^Patron inconnu$' || fail "with no patron the status line says more than 'Patron inconnu'"
    kill -TERM "$app_pid"
    wait_exit
    write_l_patron 'T:x'
    mkdir -p "$(dirname "$conf")"
    printf '[Display]\nFeedback=true\n' >"$conf"
    start_app_hidden
    draw_flat
    wait_status '^Patron inconnu / le plus proche : EL, écart [0-9]+ pour 25$' ||
        fail "the nearest patron was not named"
    overlay_shown Retour || fail "no result beside the pointer"
    shot nearmiss-feedback
    kill -TERM "$app_pid"
    wait_exit
    ;;
perapp)
    start_sink
    cls=$(xprop -id "$sink_id" WM_CLASS | sed -E 's/.*", "([^"]*)"$/\1/')
    [ -n "$cls" ] || fail "the text window has no class"
    write_l_patron 'T:partout'
    add_section "Action.$cls=T:ici"$'\r\n'
    start_app_hidden --verbose
    xdotool windowactivate --sync "$sink_id" 2>/dev/null || true
    # Begun over the text window (20,20 400x400): its own action.
    draw_l_at 100 100
    wait_status "^Patron EL retrouvé! / Action pour $cls: T:ici$" || fail "the application's action was not chosen"
    wait_in "$work/sink.txt" '^ici$' || fail "the text window got '$(cat "$work/sink.txt")'"
    grep -q "action pour $cls : T:ici$" "$work/app.err" || fail "--verbose did not say which application's action ran"
    # Begun over the bare desktop: the patron's own action, typed into the window with the focus.
    sleep 0.8
    draw_l_at 600 300
    wait_status '^Patron EL retrouvé! / Action: T:partout$' || fail "the patron's own action was not chosen"
    wait_in "$work/sink.txt" '^icipartout$' || fail "the text window got '$(cat "$work/sink.txt")'"
    # The Actions window: another action for the application picked with "Choisir une fenêtre…".
    show_from_tray
    win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' | head -1) || fail "no window"
    sleep 0.7
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    xdotool mousemove $((wx + 40)) $((wy + 40)) click --repeat 2 --delay 80 1
    actions=$(timeout 10 xdotool search --sync --onlyvisible --name '^Actions$' | head -1) || fail "no Actions window"
    sleep 1.3
    eval "$(xdotool getwindowgeometry --shell "$actions")"
    ax=$X ay=$Y
    xdotool mousemove $((ax + 90)) $((ay + 306)) click 1
    sleep 0.5
    # The picker's cross: a click in the text window, clear of the other windows.
    eval "$(xdotool getwindowgeometry --shell "$sink_id")"
    xdotool mousemove $((X + 30)) $((Y + 380)) click 1
    sleep 0.5
    shot perapp-picked
    # "Commandes", then "Copier".
    xdotool mousemove $((ax + 156)) $((ay + 68)) click 1
    sleep 0.3
    xdotool mousemove $((ax + 80)) $((ay + 176)) click 1
    wait_status "^Action du patron EL pour $cls : C:Copier$" || fail "the picked application got no action"
    kill -TERM "$app_pid"
    wait_exit
    grep -qa "^Action.$cls=C:Copier" "$patrons" || fail "the application's action is not in the file: $(cat -v "$patrons")"
    LC_ALL=C grep -qa '^Actionassoci.=T:partout.$' "$patrons" || fail "the patron's own action changed"
    ;;
samples)
    write_l_patron 'T:le L'
    start_app
    xdotool mousemove $((wx + 40)) $((wy + 40)) click 1
    sleep 0.3
    # Another L, a little taller, begun away from the window.
    xdotool mousemove 40 400 mousedown 3
    sleep 0.05
    for ((i = 1; i <= 25; i++)); do xdotool mousemove 40 $((400 + i * 10)); done
    for ((i = 1; i <= 20; i++)); do xdotool mousemove $((40 + i * 10)) 650; done
    xdotool mouseup 3
    wait_status '^Patron EL retrouvé!' || fail "the stroke was not recognised"
    click_twips 3070 3765
    wait_status '^Exemple ajouté au patron EL \(2 exemples\)\.$' || fail "the sample was not added"
    shot samples
    [ "$(grep -c '^Ind=' "$patrons")" = 2 ] || fail "the file does not hold two samples: $(cat -v "$patrons")"
    [ "$(LC_ALL=C grep -ca '^Actionassoci.=T:le L' "$patrons")" = 2 ] || fail "the sample did not get the action"
    grep -q '^Nom=EL' "$patrons" || fail "the second sample's section does not name its patron"
    kill -TERM "$app_pid"
    wait_exit
    # --import with no program running starts one that imports the file.
    printf '[ROND]\r\nInd=3\r\nX=.0.32.0\r\nY=.0.24.48\r\n' >"$work/rond.AI"
    : >"$QS_STATUS_LOG"
    "$bin" --import "$work/rond.AI" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    wait_status '^1 patron importé\.$' 100 || fail "the started program did not import"
    timeout 10 xdotool search --sync --onlyvisible --name '^Quillstorm$' >/dev/null || fail "the window is not shown"
    kill -TERM "$app_pid"
    wait_exit
    grep -q '^\[ROND\]' "$patrons" || fail "the imported patron did not reach the file"
    ;;
share)
    write_l_patron 'T:le L'
    start_app
    before=$(md5sum <"$patrons")
    # "Fichier", "Exporter…": every patron (none is selected) into a file picked in the dialog.
    click_twips 967 127
    wait_menu quillstorm || fail "the Fichier menu did not open"
    shot share-menu
    xdotool key Down Return
    wait_box '^Exporter des patrons$'
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$work/export.AI"
    xdotool key Return
    wait_status '^1 patron exporté dans ' || fail "the export was not told"
    grep -q '^\[EL\]' "$work/export.AI" || fail "the export does not hold the patron"
    grep -q '^\[Pos\]' "$work/export.AI" && fail "the export holds the window position"
    # The command line reaches the running program.
    "$bin" --export "$work/again.AI" >"$work/cli.out" 2>&1 || fail "--export failed: $(cat "$work/cli.out")"
    wait_status "^1 patron exporté dans $work/again.AI" || fail "the running program did not export"
    cmp -s "$work/export.AI" "$work/again.AI" || fail "the two exports differ"
    # Into a folder that cannot be written.
    if [ "$(id -u)" = 0 ]; then ro=/proc/quillstorm; else ro=$work/ro; mkdir -p "$ro"; chmod 555 "$ro"; fi
    "$bin" --export "$ro/x.AI" >"$work/cli.out" 2>&1 || true
    wait_status "^L'export vers .* a échoué" || fail "the refused export was not told"
    # Another machine's patrons come in; the patron file waits for the usual save.
    printf '[ROND]\r\nInd=3\r\nX=.0.32.0\r\nY=.0.24.48\r\nActionassoci\xe9=C:Copier\r\n[VEE]\r\nInd=3\r\nX=.0.32.64\r\nY=.0.48.0\r\n' \
        >"$work/other.AI"
    "$bin" --import "$work/other.AI" >"$work/cli.out" 2>&1 || fail "--import failed: $(cat "$work/cli.out")"
    wait_status '^2 patrons importés\.$' || fail "the import was not told"
    [ "$(md5sum <"$patrons")" = "$before" ] || fail "the import wrote the patron file"
    shot share-imported
    # 500 patrons: 97 more fit beside the three.
    for ((i = 0; i < 500; i++)); do printf '[P%d]\r\nInd=2\r\nX=.0.%d\r\nY=.0.1\r\n' "$i" "$i"; done >"$work/many.AI"
    "$bin" --import "$work/many.AI" >"$work/cli.out" 2>&1 || fail "--import failed: $(cat "$work/cli.out")"
    wait_status '^97 patrons importés ; 403 laissés de côté : 403 \(limite de 100 patrons atteinte\)\.$' ||
        fail "the limit was not told"
    wait_box '^Quillstorm$'
    xdotool key Return # the box that lists what was left out
    # 50 MB, and a file that is no patron file: refused, nothing changes.
    truncate -s 50M "$work/big.AI"
    "$bin" --import "$work/big.AI" >"$work/cli.out" 2>&1 || true
    wait_status 'fait 50 Mo' || fail "the 50 MB file was not refused"
    wait_box '^QS Erreur:$'
    shot share-big
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    head -c 4096 /dev/urandom >"$work/noise.AI"
    "$bin" --import "$work/noise.AI" >"$work/cli.out" 2>&1 || true
    wait_status "n'est pas un fichier de patrons" || fail "the file of noise was not refused"
    wait_box '^QS Erreur:$'
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    [ "$(md5sum <"$patrons")" = "$before" ] || fail "the patron file changed before the usual save"
    kill -TERM "$app_pid"
    wait_exit
    [ "$(grep -c '^Ind=' "$patrons")" = 100 ] || fail "the usual save did not write the 100 patrons"
    grep -q '^\[ROND\]' "$patrons" || fail "an imported patron is missing from the file"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
