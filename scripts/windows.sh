#!/usr/bin/env bash
# Cross-builds Quillstorm for Windows (mingw-w64, preset "windows") and runs its tests under Wine
# on a private Xvfb display. Needs the Qt for mingw tarball beside the checkout
# (../shared/toolchains/, or QS_QT_MINGW=<tarball>); without it, says so and skips (the test
# command's closing line names the skip).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

tarball=${QS_QT_MINGW:-../shared/toolchains/qt6-mingw-6.4.2-x86_64-w64-mingw32.tar.zst}
if [ ! -f "$tarball" ]; then
    qs_skipped "Windows part" "the Qt toolchain for mingw ($tarball) is absent (set QS_QT_MINGW to its tarball)"
    exit 0
fi
qs_ensure_packages $QS_WINDOWS_PACKAGES

build=$PWD/build/windows
mkdir -p "$build"
stamp=$build/qt6-mingw/.unpacked-from
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$(stat -c '%s %Y' "$tarball")" ]; then
    qs_say "unpacking the Qt toolchain for mingw into $build"
    rm -rf "$build/qt6-mingw"
    tar --zstd -xf "$tarball" -C "$build"
    stat -c '%s %Y' "$tarball" >"$stamp"
fi

qs_build_preset windows
qs_say "checking the Windows sources with clang-tidy"
scripts/tidy.sh windows

export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
work=$(mktemp -d /tmp/qs-windows.XXXXXX)
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { qs_say "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")

if [ ! -f "$WINEPREFIX/.quillstorm-ready" ]; then
    qs_say "creating the Wine prefix (virtual desktop, no crash dialog)"
    rm -rf "$WINEPREFIX"
    timeout 120 "$wine" wineboot -i >/dev/null 2>&1
    # The virtual desktop is set in the registry: the explorer /desktop= form hides exit codes.
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    # A crash ends the test at once instead of waiting on a dialog until the timeout.
    "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    timeout 60 wineserver -w
    touch "$WINEPREFIX/.quillstorm-ready"
fi
# One Wine server for the whole run: without it each test pays for a server start and ctest
# waits for the server that inherited its output pipe to linger out.
wineserver -p
timeout 60 "$wine" wineboot </dev/null >/dev/null 2>&1

qs_say "running the Windows tests under Wine"
qs_ctest windows -j "$(qs_jobs)" -LE desktop
qs_ctest windows -j 1 -L desktop
