#!/usr/bin/env bash
# The zip of `cpack -G ZIP`, unpacked into a fresh folder, runs under Wine with nothing but
# itself: no DLL search path, Qt's platform plugin and the capture library from the zip. The
# folder's name, like the patron file's, has letters outside every Western ANSI code page, as a
# user's profile folder may.
set -euo pipefail

build=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}
wine=${QS_WINE:-/usr/lib/wine/wine64}
# The real Windows platform plugin, not the test preset's headless one.
unset WINEQT_QPA_PLATFORM
[ -n "${DISPLAY:-}" ] || { echo "package: no DISPLAY (run through scripts/windows.sh)" >&2; exit 1; }
work=$(mktemp -d /tmp/qs-winpackage.XXXXXX)
app_pid=
cleanup() {
    [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL (package): $*" >&2
    [ -s "$work/app.log" ] && { echo "--- program output" >&2; cut -c1-200 "$work/app.log" >&2; }
    [ -s "${place:-}/status.log" ] && { echo "--- status" >&2; cut -c1-200 "$place/status.log" >&2; }
    ls -R "$work" | head -20 >&2
    exit 1
}
. "$(dirname "$0")/../lib.sh"

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$(ls "$work"/out/Quillstorm-*-windows-x86_64.zip)
# Wine reads the Linux side's names and environment as UTF-8.
export LC_ALL=C.UTF-8
place="$work/Жук 東京"
mkdir "$place"
(cd "$place" && unzip -q "$zip")
folder=$(ls -d "$place"/Quillstorm-*-windows-x86_64)
for f in Quillstorm.exe Quillstorm.dll OCRAEXT.TTF platforms/qwindows.dll Qt6Core.dll libstdc++-6.dll \
    licenses/qtbase/LGPL-3.0-only.txt licenses/Quillstorm-LICENSE.txt; do
    [ -e "$folder/$f" ] || fail "$f is not in the zip"
done

export QS_PATRON_FILE="Z:${place//\//\\}\\Quillstorm.AI" QS_STATUS_LOG="Z:${place//\//\\}\\status.log"
env -u WINEPATH "$wine" "$folder/Quillstorm.exe" --verbose >"$work/app.log" 2>&1 &
app_pid=$!
wait_in "$work/app.log" 'capture : (démarrée|ne démarre pas)' 1 300 || fail "the unpacked program did not start"
grep -q 'capture : démarrée' "$work/app.log" || fail "the unpacked program's capture did not start"
# A stroke the program does not know: the capture library of the zip is loaded and working.
xdotool mousemove 100 100 sleep 0.05 mousedown 3 sleep 0.05 mousemove 100 150 sleep 0.02 mousemove 100 200 \
    sleep 0.02 mousemove 150 200 mouseup 3
wait_for 100 grep -q 'Patron inconnu' "$place/status.log" || fail "the unpacked program's capture saw no stroke"
echo "ok (package)"
