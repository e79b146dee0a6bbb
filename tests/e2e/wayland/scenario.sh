# Helpers of the program's scenarios on a headless Wayland compositor, sourced by a compositor's
# scenario script after ../lib.sh once it has set "scenario", "desktop" (its name in messages) and
# "pointer" (its tool for the user's hand: "move X Y", "press|release BUTTON", "drag X Y STEPS
# MS", "sleep MS"). Gives it the program, the witness window and the text window ("bin",
# "witness", "sink"), a work folder with the program's HOME and status log, the patron file's
# path ("patrons"), and processes stopped at the end: the program ("app_pid") and the helpers
# ("helpers"). The script defines desktop_state, what the compositor says of its windows when a
# check fails, and may add logs of its work folder to "fail_logs".
: "${QS_BUILD_DIR:?QS_BUILD_DIR is not set}"
bin=$QS_BUILD_DIR/src/app/quillstorm
witness=$QS_BUILD_DIR/tests/e2e/sway/qs_sway_witness
sink=$QS_BUILD_DIR/tests/e2e/actions/qs_text_sink
for tool in "$bin" "${pointer:?pointer is not set}" "$witness" "$sink"; do
    [ -x "$tool" ] || { echo "${desktop:?desktop is not set}: $tool is not built" >&2; exit 1; }
done

work=$(mktemp -d "/tmp/qs-$desktop.XXXXXX")
export HOME=$work/home QS_STATUS_LOG=$work/status.log
mkdir -p "$HOME" "${XDG_CONFIG_HOME:?XDG_CONFIG_HOME is not set}/quillstorm"
patrons=$XDG_CONFIG_HOME/quillstorm/quillstorm.AI
app_pid=
helpers=()
fail_logs=(status.log app.err witness.out)
cleanup() {
    local p
    [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
    for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${helpers[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    local f
    echo "FAIL ($scenario): $*" >&2
    for f in "${fail_logs[@]}"; do
        [ -e "$work/$f" ] && { echo "--- $f" >&2; tail -60 "$work/$f" >&2; }
    done
    desktop_state >&2 || true
    exit 1
}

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

# The status line says "Patron … retrouvé!", then adds the action: one "Action:" line a stroke.
recognised() { wait_in "$QS_STATUS_LOG" "retrouvé.*Action: " "${1:-1}" 50; }

# start_app: the program, once its capture has started; then app_started, the compositor's own
# signs that the start is over, where the script defines it.
start_app() {
    : >"$work/app.err"
    "$bin" --verbose >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    wait_in "$work/app.err" 'capture : (démarrée|ne démarre pas)' 1 100 || fail "the program did not start its capture"
    grep -q 'capture : démarrée' "$work/app.err" || fail "the capture did not start"
    if declare -F app_started >/dev/null; then
        app_started
    fi
}

quit_app() {
    "$bin" --quit || fail "--quit failed"
    wait_for 100 sh -c "! kill -0 $app_pid" || fail "the program did not end after --quit"
    wait "$app_pid" || fail "the program ended with status $?"
    app_pid=
}

# run_witness CLASS LOG: a witness window of CLASS writing what reaches it to LOG, once it shows;
# its process id in witness_pid.
run_witness() {
    "$witness" "$1" >"$2" 2>"$work/$1.err" &
    witness_pid=$!
    helpers+=("$witness_pid")
    wait_in "$2" '^shown' || fail "the witness window $1 did not show"
}

# The scenarios both compositors share.

# A recognised stroke runs its action; nothing of it reaches the window it was drawn over; the
# capture has the button again after a stroke: a second one is captured and acted on.
scenario_stroke() {
    printf '#!/bin/sh\necho ran >>"%s"\n' "$work/ran" >"$work/act.sh"
    chmod +x "$work/act.sh"
    write_l_patron "P:$work/act.sh"
    start_witness
    start_app
    draw_l 100 100
    recognised || fail "the L was not recognised"
    wait_for 50 test -s "$work/ran" || fail "the action of the L did not run"
    ! grep -qE '^(press|release) 3' "$work/witness.out" || fail "the stroke reached the window"
    next_stroke_pause
    draw_l 120 120
    wait_in "$work/app.err" 'capture : trait terminé' 2 || fail "a second L was not captured"
    recognised 2 || fail "the second L was not recognised"
    wait_for 50 sh -c "[ \$(wc -l <'$work/ran') -ge 2 ]" || fail "the action of the second L did not run"
    ! grep -qE '^(press|release) 3' "$work/witness.out" || fail "the second stroke reached the window"
}

# A right click without a stroke reaches the witness under the pointer, and so do a left drag and
# its motion, which the capture never touches; the capture takes the button again after a click
# it gave back: a second click reaches the window too.
clicks_reach_window() {
    "$pointer" "move 300 300" "sleep 50" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' || fail "the plain right click did not reach the window"
    grep -q '^press 3 ' "$work/witness.out" || fail "the replayed click has no press"
    "$pointer" "move 320 320" "press left" "drag 360 360 8 5" "release left" "sleep 100"
    wait_in "$work/witness.out" '^release 1' || fail "the left button did not reach the window"
    grep -q '^drag 3[4-6][0-9] ' "$work/witness.out" || fail "the left drag's motion did not reach the window"
    "$pointer" "press right" "sleep 40" "release right" "sleep 100"
    wait_in "$work/witness.out" '^release 3' 2 || fail "a second right click did not reach the window"
}

# window_had_it WHAT DRAGS: the witness got the press, at least DRAGS motions and the release of
# WHAT, and no stroke was recognised or refused.
window_had_it() {
    wait_in "$work/witness.out" '^release 3' || fail "the $1's release did not reach the window"
    grep -q '^press 3 ' "$work/witness.out" || fail "the $1's press did not reach the window"
    [ "$(lines_in "$work/witness.out" '^drag ')" -ge "$2" ] || fail "the $1's motion did not reach the window"
    ! grep -q "retrouvé\|inconnu" "$QS_STATUS_LOG" 2>/dev/null || fail "the $1 was taken for a stroke"
}

# The typed text of typing_patron, as the text window must get it: accents, characters no US key
# has, a line break.
typing_patron() { write_l_patron 'T:Crème brûlée, ça fait 5 € ½{ENTER}-fin'; }
text_arrived() {
    local expected=$'Crème brûlée, ça fait 5 € ½\n-fin'
    wait_for 100 sh -c "[ \"\$(cat '$work/sink.txt' 2>/dev/null)\" = \"\$1\" ]" _ "$expected" ||
        fail "typed text arrived as '$(cat "$work/sink.txt" 2>/dev/null)'"
}

# Start-up on this compositor chooses the Wayland platform and never speaks of X11.
started_without_x11() {
    ! grep -q 'Xwayland\|X11' "$work/app.err" || fail "the start on $desktop spoke of X11: $(cat "$work/app.err")"
}
