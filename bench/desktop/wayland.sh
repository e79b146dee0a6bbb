#!/usr/bin/env bash
# The program's desktop figures on a headless sway, each beside its X11 figure of the same run
# (a private Xvfb desktop first, then a private sway), and their ratio against the goal of 1.25x.
#   bench/desktop/wayland.sh [build folder, default build/ci]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/ci}
for tool in "$build/bench/desktop/qs_desktop_bench" "$build/bench/desktop/qs_sway_desktop_bench"; do
    [ -x "$tool" ] || { echo "wayland.sh: $tool is not built" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "wayland.sh: jq is missing" >&2; exit 1; }
out=$(mktemp -d /tmp/qs-wayland-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

figures='ExecToCaptureReady|ReleaseToActionStarted|StrokeCpu|Idle'
"$root/tests/e2e/xdesktop.sh" -- dbus-run-session -- "$build/bench/desktop/qs_desktop_bench" \
    --benchmark_filter="$figures" --benchmark_out="$out/x11.json" --benchmark_out_format=json >"$out/x11.log" 2>&1 ||
    { tail -20 "$out/x11.log" >&2; exit 1; }
"$root/tests/e2e/sway/swaydesktop.sh" -- "$build/bench/desktop/qs_sway_desktop_bench" \
    --benchmark_filter="$figures" --benchmark_out="$out/sway.json" --benchmark_out_format=json >"$out/sway.log" 2>&1 ||
    { tail -20 "$out/sway.log" >&2; exit 1; }

# counter NAME-OF-BENCHMARK COUNTER FILE
counter() { jq -r --arg b "$1" --arg c "$2" '.benchmarks[] | select(.name | startswith($b + "/")) | .[$c] // empty' "$3"; }
printf '\n%-28s %10s %10s %8s  %s\n' "figure" "X11" "sway" "ratio" "goal"
row() {
    local x s
    x=$(counter "$2" "$3" "$out/x11.json")
    s=$(counter "$2" "$3" "$out/sway.json")
    if [ -z "$x" ] || [ -z "$s" ]; then
        printf '%-28s %10s %10s %8s  (not taken: see the logs)\n' "$1" "${x:--}" "${s:--}" "-"
        return
    fi
    awk -v n="$1" -v x="$x" -v s="$s" -v u="$4" 'BEGIN {
        r = s / x
        printf "%-28s %9.2f%s %9.2f%s %7.2fx  <= 1.25x %s\n", n, x, u, s, u, r, (r <= 1.25 ? "ok" : "OVER GOAL") }'
}
row "exec -> capture ready" ExecToCaptureReady median_ms " ms"
row "release -> action started" ReleaseToActionStarted median_ms " ms"
row "CPU per 500-point stroke" StrokeCpu cpu_ms " ms"
row "idle resident" Idle rss_mb " MB"
