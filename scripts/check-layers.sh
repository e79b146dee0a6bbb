#!/usr/bin/env bash
# Fails when a layer of src/ includes what it must not, so that the layers stay as the README's
# "Layout" draws them:
#   core         no Qt, no native header, nothing of ui/ or app/, no back-end of platform/
#   platform     nothing of ui/ or app/
#   ui, app      no native header, no back-end of platform/, no #if on the system built for
#   hook, shared nothing of ui/ or app/ (shared: nor of core/, platform/ or hook/); no Qt in the
#                capture library and the kernel capture's process (hook/common, include, x11,
#                win32, evdev) nor in shared/, which they link: they load beside programs that
#                bring no Qt. The compositors' captures (hook/sway, ...) run inside the program.
# A native header is a system's own (<windows.h>, <X11/Xlib.h>, <unistd.h>...): any <....h> but
# the C standard's and the compiler's intrinsics. "check-layers.sh DIR" checks DIR/src instead of
# this checkout's, for the check's own test.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root/src"

c_standard='assert|complex|ctype|errno|fenv|float|inttypes|iso646|limits|locale|math|setjmp|signal|stdalign|stdarg|stdatomic|stdbool|stddef|stdint|stdio|stdlib|stdnoreturn|string|tgmath|threads|time|uchar|wchar|wctype'
directive='[[:space:]]*#[[:space:]]*include[[:space:]]*'
include="^$directive"
qt="$include<Qt?[A-Z][A-Za-z]*(/[^>]*)?>"
native="$include<[^>]+\\.h>"
not_native="$directive<(($c_standard)|[a-z0-9]*intrin)\\.h>"
system_if='^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__MINGW32__|_MSC_VER|__linux__|__unix__|__APPLE__|__FreeBSD__|Q_OS_[A-Z0-9]+)\b'
backend="$include\"platform/[^\"/]+/"

status=0
# forbid LAYER WHAT REGEX [EXCEPT]: every line of LAYER's sources matching REGEX (and not EXCEPT)
# is a fault.
forbid() {
    local layer=$1 what=$2 regex=$3 except=${4:-}
    [ -d "$layer" ] || return 0
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.c' "$regex" "$layer" || true)
    if [ -n "$except" ] && [ -n "$hits" ]; then
        hits=$(printf '%s\n' "$hits" | grep -vE ":[0-9]+:$except" || true)
    fi
    if [ -n "$hits" ]; then
        printf '%s\n' "$hits" | sed "s|^|src/|; s|\$|   <- $layer/ $what|"
        status=1
    fi
}

forbid core "includes Qt" "$qt"
forbid core "includes a native header" "$native" "$not_native"
forbid core "includes ui/" "$include\"ui/"
forbid core "includes app/" "$include\"app/"
forbid core "includes a platform back-end" "$backend"
forbid platform "includes ui/" "$include\"ui/"
forbid platform "includes app/" "$include\"app/"
for layer in ui app; do
    forbid $layer "includes a native header" "$native" "$not_native"
    forbid $layer "includes a platform back-end" "$backend"
    forbid $layer "tests the system it is built for" "$system_if"
done
for layer in hook/common hook/include hook/x11 hook/win32 hook/evdev shared; do
    forbid $layer "includes Qt" "$qt"
done
for layer in hook shared; do
    forbid $layer "includes ui/" "$include\"ui/"
    forbid $layer "includes app/" "$include\"app/"
done
forbid shared "includes core/, platform/ or hook/" "$include\"(core|platform|hook)/"

if [ "$status" -ne 0 ]; then
    echo "layers: the includes above cross a layer's bounds"
    exit 1
fi
echo "layers: every include keeps to its layer"
