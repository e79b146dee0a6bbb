#!/usr/bin/env bash
# "P:" and the Run dialog on a real desktop: a program is started as it is (blanks, quotes and
# all, no shell), a document goes to the desktop's opener, bad paths are reported. The opener is
# a stand-in script on PATH so nothing outside the test is touched.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/../lib.sh"

mkdir -p "$work/bin" "$work/mes documents"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened"
OPENER
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# A program whose name has a blank and a ';' that a shell would run as a second command.
cd "$work"
program="$work/mes documents/marque; touch injected"
cat >"$program" <<SCRIPT
#!/bin/sh
echo "args:\$#" >"$work/marker"
SCRIPT
chmod +x "$program"
run_action "P:$program"
wait_until 50 test -f "$work/marker" || fail "the program did not start: $(cat "$work/driver.err")"
grep -qx 'args:0' "$work/marker" || fail "the program got arguments: $(cat "$work/marker")"
[ ! -e "$work/injected" ] || fail "the path went through a shell"

document="$work/mes documents/lettre à Léa.txt"
echo bonjour >"$document"
run_action "P:$document"
wait_until 50 test -s "$work/opened" || fail "the document was not handed to the opener"
opened=$(cat "$work/opened")
[ "$opened" = "$document" ] || [ "$opened" = "file://$(python3 -c 'import sys,urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$document")" ] ||
    fail "the opener got '$opened'"

# A document with the execute bit (as files from a Windows partition have) is a document still.
: >"$work/opened"
document="$work/mes documents/rapport.docx"
printf 'PK\003\004' >"$document"
chmod +x "$document"
run_action "P:$document"
wait_until 50 test -s "$work/opened" || fail "the executable document was not opened: $(cat "$work/driver.err")"
grep -q 'rapport.docx$' "$work/opened" || fail "the opener got '$(cat "$work/opened")'"

run_action 'P:'
grep -q 'report: Aucun programme' "$work/driver.err" || fail "empty path not reported: $(cat "$work/driver.err")"
run_action "P:$work/absent.txt"
grep -q 'report: Introuvable' "$work/driver.err" || fail "missing path not reported: $(cat "$work/driver.err")"

# The Run dialog: type the program's path, press Enter.
rm -f "$work/marker"
"$QS_DRIVER" --keep-open 'C:Exécuter' >"$work/run.out" 2>&1 &
started+=($!)
wait_until 100 xdotool search --name '^Exécuter$' || fail "no Run dialog"
dialog=$(xdotool search --name '^Exécuter$' | head -1)
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
sleep 0.3
[ -z "${QS_SHOTS:-}" ] || screen_png "$QS_SHOTS/run-dialog.png"
xdotool type --delay 5 "$program"
xdotool key Return
wait_until 50 test -f "$work/marker" || fail "the Run dialog did not start the program"
wait_until 50 sh -c "! xdotool search --name '^Exécuter\$'" || fail "the Run dialog stayed open"

# The shut-down dialog shows its four choices; Annuler closes it and nothing else happens.
"$QS_DRIVER" --keep-open 'C:Fin' >"$work/fin.out" 2>&1 &
fin=$!
started+=($fin)
wait_until 100 xdotool search --name '^Fin de session$' || fail "no shut-down dialog"
sleep 0.3
[ -z "${QS_SHOTS:-}" ] || screen_png "$QS_SHOTS/fin-dialog.png"
xdotool key Return # Annuler is the default button
wait_until 50 sh -c "! kill -0 $fin" || fail "Annuler did not close the shut-down dialog"

run_action 'C:Quill-Storm'
grep -qx 'main window shown' "$work/driver.out" || fail "Quill-Storm did not ask for the main window"
echo "open: ok"
