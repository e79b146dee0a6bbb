#!/usr/bin/env bash
# Installs what is missing, builds Quillstorm and starts it on the current X11 desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

qs_ensure_packages $QS_BUILD_PACKAGES
qs_build_preset dev

if [ -z "${DISPLAY:-}" ]; then
    qs_say "no X display (DISPLAY is not set): Quillstorm needs an X11 desktop session"
    exit 1
fi
qs_say "starting build/dev/src/app/quillstorm"
exec build/dev/src/app/quillstorm "$@"
