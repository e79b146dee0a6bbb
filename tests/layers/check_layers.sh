#!/usr/bin/env bash
# The layering check against a planted tree: each row puts one line into one layer's source and
# says whether the check must refuse it.
set -uo pipefail
check=$1
scratch=$(mktemp -d /tmp/qs-layers.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

failures=0
while IFS='|' read -r layer verdict line; do
    [ -z "$layer" ] && continue
    rm -rf "$scratch/src"
    mkdir -p "$scratch/src/$layer/sub"
    printf '%s\n' "$line" >"$scratch/src/$layer/sub/Planted.cpp"
    output=$(bash "$check" "$scratch" 2>&1)
    code=$?
    case $verdict in
    refused) [ $code -ne 0 ] && grep -q "src/$layer/sub/Planted.cpp:1:" <<<"$output" ;;
    kept) [ $code -eq 0 ] ;;
    esac || {
        echo "FAIL: $line in $layer/ should be $verdict (exit $code): $output"
        failures=$((failures + 1))
    }
done <<'ROWS'
core|refused|#include <QString>
core|refused|#include <QtCore/qglobal.h>
core|refused|#include <windows.h>
core|refused|  #  include <X11/Xlib.h>
core|refused|#include <unistd.h>
core|refused|#include "ui/mainwindow/QS.h"
core|refused|#include "app/CommandLine.h"
core|refused|#include "platform/x11/X11Desktop.h"
core|kept|#include "platform/Shell.h"
core|kept|#include <stdint.h>
core|kept|#include <immintrin.h>
core|kept|#include <string>
platform|refused|#include "ui/dialogs/RunDialog.h"
platform|refused|#include "app/CommandLine.h"
platform|kept|#include <X11/Xlib.h>
platform|kept|#include <QString>
ui|refused|#include <X11/Xlib.h>
ui|refused|#include <windows.h>
ui|refused|#include "platform/freedesktop/DesktopShell.h"
ui|refused|#ifdef _WIN32
ui|refused|#if defined(Q_OS_WIN) || defined(__linux__)
ui|kept|#include <QWidget>
ui|kept|#include "platform/Dialogs.h"
ui|kept|#include "core/library/PatronTable.h"
app|refused|#include <windows.h>
app|refused|#elif __APPLE__
app|refused|#include "platform/win32/RunValueAutostart.h"
app|kept|#include "platform/Autostart.h"
app|kept|#include "ui/mainwindow/QS.h"
hook/common|refused|#include <QObject>
hook/evdev|refused|#include <QObject>
hook/sway|kept|#include <QJsonObject>
hook|refused|#include "ui/mainwindow/QS.h"
hook|kept|#include <windows.h>
shared|refused|#include <QString>
shared|refused|#include "core/library/Utf8.h"
shared|refused|#include "platform/HookLibrary.h"
shared|kept|#include <X11/Xlib.h>
ROWS

# A faultless tree passes; so does one without a layer.
rm -rf "$scratch/src"
mkdir -p "$scratch/src/core"
bash "$check" "$scratch" >/dev/null || {
    echo "FAIL: a tree without faults is refused"
    failures=$((failures + 1))
}
[ $failures -eq 0 ] || exit 1
echo "layering check: every planted include judged as it should be"
