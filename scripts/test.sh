#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: formatting, the layers'
# includes, the CI build (warnings are errors) with unit, widget and desktop tests, the core under
# the sanitizers, a bounded run of the fuzz targets, and the Windows cross-build with its tests
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

qs_ensure_packages $QS_BUILD_PACKAGES $QS_TEST_PACKAGES

# What could not run here is gathered for the closing line (qs_skipped, qs_ctest).
QS_SKIP_LIST=$(mktemp /tmp/qs-skipped.XXXXXX)
export QS_SKIP_LIST
trap 'rm -f "$QS_SKIP_LIST"' EXIT

qs_say "checking formatting (clang-format)"
scripts/check-format.sh
qs_say "checking that each layer includes only what it may"
scripts/check-layers.sh

# A packager's build of the program alone must not need the test and benchmark libraries: it
# is configured with them hidden from CMake.
qs_say "configuring the program alone (QS_BUILD_TESTS=OFF QS_BUILD_BENCH=OFF), without GoogleTest, Google Benchmark and Qt Test"
program_only=$(mktemp -d /tmp/qs-program-only.XXXXXX)
cmake -S . -B "$program_only" -DQS_BUILD_TESTS=OFF -DQS_BUILD_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON >"$program_only.log" 2>&1 ||
    { cat "$program_only.log" >&2; echo "test.sh: the program alone does not configure without the test libraries" >&2; exit 1; }
rm -rf "$program_only" "$program_only.log"

qs_build_preset ci
qs_say "checking the program and the capture library with clang-tidy"
scripts/tidy.sh
qs_say "running the tests of preset 'ci'"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/qs-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"
qs_ctest ci -j "$(qs_jobs)" -LE e2e
# Each desktop test has its own X server, but they share the processor: two at a time keeps the
# timing of real input close to what a user's machine sees.
qs_say "running the desktop tests (private Xvfb desktops, two at a time)"
# A desktop, compositor, bar or program a desktop test leaves running slows every test after it
# (a sway bar spins once its compositor is gone). The live ones only: a process just ended stays
# a zombie a moment, until it is reaped.
desktop_processes() {
    ps -eo pid=,stat=,comm= | awk '$2 !~ /^Z/ && $3 ~ /^(Xvfb|openbox|trayer|xfce4-panel|sway|swaybar|kwin_wayland|gnome-shell|qemu-system-x86|quillstorm)/ { print $1 }' | sort
}
before=$(desktop_processes)
qs_ctest ci -j 2 -L e2e
left=$(comm -13 <(echo "$before") <(desktop_processes) | grep . || true)
# One whose test has just stopped it may still be on its way out.
[ -z "$left" ] || { sleep 3; left=$(comm -13 <(echo "$before") <(desktop_processes) | grep . || true); }
if [ -n "$left" ]; then
    # shellcheck disable=SC2086 # one process id a word
    ps -o pid,etime,args -p $left >&2 || true
    kill -KILL $left 2>/dev/null || true
    echo "test.sh: the desktop tests left the processes above running" >&2
    exit 1
fi

qs_build_preset asan
qs_say "running the core tests under AddressSanitizer + UndefinedBehaviorSanitizer"
qs_ctest asan -j "$(qs_jobs)" -L core

qs_say "fuzzing the file loader, the keystroke notation and the number texts (60 s each, at once)"
scripts/fuzz.sh 60

scripts/windows.sh

qs_closing_line
