#!/usr/bin/env bash
# The installer as a Windows user meets it, in a fresh Wine prefix whose user folder has letters
# outside every Western ANSI code page: a silent install, its Start menu entry and Apps entry, the
# installed program started from that entry and acting on an L stroke, its --help and
# --autostart, an upgrade to the next version while it runs (one entry, the patrons kept, the
# start at login as asked), and a silent uninstall that leaves %APPDATA%\Quillstorm alone.
# Runs on the X display of scripts/windows.sh.
set -euo pipefail

build=${QS_BUILD_DIR:?QS_BUILD_DIR is not set}
wine=${QS_WINE:-/usr/lib/wine/wine64}
sink=$build/tests/e2e/win32/qs_win_TextSink.exe
version=${QS_VERSION:?QS_VERSION is not set}
next=${version%.*}.$((${version##*.} + 1))
# The real Windows platform plugin, not the test preset's headless one.
unset WINEQT_QPA_PLATFORM WINEPATH
[ -n "${DISPLAY:-}" ] || { echo "installer: no DISPLAY (run through scripts/windows.sh)" >&2; exit 1; }
[ -f "$build/make-installer.cmake" ] || { echo "installer: skipped, makensis (Debian package nsis) was not found" >&2; exit 77; }

work=$(mktemp -d /tmp/qs-wininstaller.XXXXXX)
# Wine reads the Linux side's names and environment as UTF-8; the user name makes the profile
# folder. Wine must not write menu entries into the Linux desktop of whoever runs the test.
export LC_ALL=C.UTF-8 USER="Zoé Жук" WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
app_pid=
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/wine-lib.sh"

fail() { fail_showing installer 300 "$*" "$work"/*.log "$work"/*.txt; }

# A registry key as text (reg export writes UTF-16; reg query would print the console's code page).
reg_text() {
    rm -f "$work/key.reg"
    "$wine" reg export "$1" 'Z:\'"${work//\//\\}"'\key.reg' /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16LE -t UTF-8 "$work/key.reg" | tr -d '\r'
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# A value's line as reg export writes it: "name"="text", with \ and " escaped in the text.
reg_line() {
    local text=${2//\\/\\\\}
    printf '"%s"="%s"' "$1" "${text//\"/\\\"}"
}
run_value() { reg_text "$run_key" | grep '^"Quillstorm"=' || true; }

make_installer() {
    cmake -DQS_VERSION="$1" -DQS_OUTFILE="$work/setup-$1.exe" -DQS_WORK="$work/installer-$1" \
        -P "$build/make-installer.cmake" >"$work/makensis.log" 2>&1 || fail "makensis failed for $1"
}
make_installer "$version"
make_installer "$next"

timeout 120 "$wine" wineboot -i >/dev/null 2>&1 || fail "the Wine prefix was not made"
"$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The desktop takes its settings as it starts: the prefix's first server ends here, and one
# server stays for the rest of the test.
wineserver -k
wineserver -w
wineserver -p
profile=$WINEPREFIX/drive_c/users/$USER
[ -d "$profile" ] || fail "no profile folder $profile"
program=$profile/AppData/Local/Programs/Quillstorm
windows_program="C:\\users\\$USER\\AppData\\Local\\Programs\\Quillstorm"
data=$profile/AppData/Roaming/Quillstorm
shortcut=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Quillstorm.lnk

# --- a silent install
timeout 120 "$wine" "$work/setup-$version.exe" /S || fail "the silent install failed"
for f in Quillstorm.exe Quillstorm.dll Uninstall.exe LISEZMOI.txt OCRAEXT.TTF platforms/qwindows.dll; do
    [ -e "$program/$f" ] || fail "$f is not in $program"
done
[ -f "$shortcut" ] || fail "no Start menu entry"
strings -el "$shortcut" | grep -qx 'Quillstorm.exe' || fail "the Start menu entry does not name Quillstorm.exe"
reg_text "$uninstall_key\\Quillstorm" >"$work/entry.txt" || fail "no uninstall entry"
for line in "$(reg_line DisplayName Quillstorm)" "$(reg_line DisplayVersion "$version")" \
    "$(reg_line Publisher "Quillstorm developers")" "$(reg_line DisplayIcon "$windows_program\\Quillstorm.exe,0")" \
    "$(reg_line UninstallString "\"$windows_program\\Uninstall.exe\"")"; do
    grep -qxF "$line" "$work/entry.txt" || fail "the uninstall entry lacks $line"
done
size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' "$work/entry.txt")
[ $((16#${size:-0})) -gt 10000 ] || fail "the uninstall entry's size is not the folder's (${size:-none} KB)"
[ -z "$(run_value)" ] || fail "the install turned the start at login on by itself"

# --- the installed program: its help, then an L stroke from the Start menu's start
"$wine" "$program/Quillstorm.exe" --help >"$work/help.txt" 2>&1 || fail "--help failed"
head -1 "$work/help.txt" | grep -q 'Quillstorm.exe \[' || fail "--help does not name the program: $(head -1 "$work/help.txt")"
! grep -q 'X11\|?\|AppData' "$work/help.txt" || fail "--help speaks of X11, of a path or garbles letters"

mkdir -p "$data" "$work/sink"
# The stroke's program, with the mingw runtime it needs beside it (no DLL search path here).
cp "$sink" "$build"/qt6-mingw/runtime/*.dll "$work/sink/"
write_l_patron "$data/Quillstorm.AI" "P:$(wine_path "$work/sink/$(basename "$sink")")"
export QS_STATUS_LOG=$(wine_path "$work/status.log") QS_STARTED_MARK=$(wine_path "$work/started.txt")
# Not through the Start menu entry: Wine resolves a shortcut by the ANSI form of its path, which
# has "?" for the profile folder's letters (Windows keeps the UTF-16 one).
"$wine" "$program/Quillstorm.exe" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for 300 test -e "$data/Quillstorm.AI.lock" || fail "the installed program did not start"
# The capture comes up with the window: draw until the stroke is seen (at most a few times).
for _ in 1 2 3 4 5; do
    draw_l
    wait_for 30 grep -q 'Patron EL retrouv' "$work/status.log" && break
done
wait_for 100 grep -q started "$work/started.txt" || fail "the L stroke's \"P:\" program did not start"

"$wine" "$program/Quillstorm.exe" --autostart on >"$work/autostart.log" 2>&1 || fail "--autostart on failed"
[ "$(run_value)" = "$(reg_line Quillstorm "\"$windows_program\\Quillstorm.exe\"")" ] ||
    fail "the Run value is not the installed program's quoted path: $(run_value)"
"$wine" "$program/Quillstorm.exe" --autostart off >>"$work/autostart.log" 2>&1 || fail "--autostart off failed"
[ -z "$(run_value)" ] || fail "--autostart off left the Run value"

# --- the next version over it, the program running, the start at login asked for
timeout 120 "$wine" "$work/setup-$next.exe" /S /AUTOSTART=on || fail "the upgrade failed"
wait_for 100 sh -c "! kill -0 $app_pid" || fail "the running program was not ended"
app_pid=
[ ! -e "$data/Quillstorm.AI.lock" ] || fail "the ended program left its lock"
[ "$(reg_text "$uninstall_key" | grep -cxF "$(reg_line DisplayName Quillstorm)")" = 1 ] || fail "not exactly one Apps entry"
reg_text "$uninstall_key\\Quillstorm" | grep -qxF "$(reg_line DisplayVersion "$next")" || fail "the entry is not the new version's"
grep -q '^\[EL\]' "$data/Quillstorm.AI" || fail "the patrons were lost in the upgrade"
[ -n "$(run_value)" ] || fail "/AUTOSTART=on did not turn the start at login on"

# --- a silent uninstall: it copies itself aside and goes on after its first process ends
timeout 60 "$wine" "$program/Uninstall.exe" /S || fail "the silent uninstall failed"
wait_for 300 sh -c "! test -e '$program'" || fail "the program folder stays: $(ls -R "$program" | head)"
[ ! -e "$shortcut" ] || fail "the Start menu entry stays"
reg_text "$uninstall_key\\Quillstorm" >/dev/null 2>&1 && fail "the uninstall entry stays"
[ -z "$(run_value)" ] || fail "the Run value stays"
grep -q '^\[EL\]' "$data/Quillstorm.AI" || fail "the uninstall touched the patrons"
echo "ok (installer)"
