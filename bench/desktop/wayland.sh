#!/usr/bin/env bash
# The program's desktop figures on a headless sway and a headless KWin, each beside its X11
# figure of the same run (a private Xvfb desktop first, then a private sway, then a private KWin),
# and their ratios against the goal of 1.25x. A desktop whose benchmark is not built (KWin without
# the effect, which needs kwin-dev) shows a dash.
#   bench/desktop/wayland.sh [build folder, default build/ci]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/ci}" && pwd)
for tool in "$build/bench/desktop/qs_desktop_bench" "$build/bench/desktop/qs_sway_desktop_bench"; do
    [ -x "$tool" ] || { echo "wayland.sh: $tool is not built" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "wayland.sh: jq is missing" >&2; exit 1; }
out=$(mktemp -d /tmp/qs-wayland-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

figures='ExecToCaptureReady|ExecToFirstAction|ReleaseToActionStarted|StrokeCpu|Idle'
args=(--benchmark_filter="$figures" --benchmark_out_format=json)
"$root/tests/e2e/xdesktop.sh" -- dbus-run-session -- "$build/bench/desktop/qs_desktop_bench" \
    "${args[@]}" --benchmark_out="$out/x11.json" >"$out/x11.log" 2>&1 ||
    { tail -20 "$out/x11.log" >&2; exit 1; }
"$root/tests/e2e/sway/swaydesktop.sh" -- "$build/bench/desktop/qs_sway_desktop_bench" \
    "${args[@]}" --benchmark_out="$out/sway.json" >"$out/sway.log" 2>&1 ||
    { tail -20 "$out/sway.log" >&2; exit 1; }
if [ -x "$build/bench/desktop/qs_kwin_desktop_bench" ]; then
    # The benchmark puts the witness at the top left (KWin centres a new window), where the
    # strokes are drawn.
    QS_BUILD_DIR=$build QS_KWIN_EFFECT_PLUGINS=$build/kwin-effect/plugins \
        "$root/tests/e2e/kwin/kwindesktop.sh" -- "$build/bench/desktop/qs_kwin_desktop_bench" \
        "${args[@]}" --benchmark_out="$out/kwin.json" >"$out/kwin.log" 2>&1 ||
        { tail -20 "$out/kwin.log" >&2; exit 1; }
fi

# counter NAME-OF-BENCHMARK COUNTER FILE
counter() {
    [ -f "$3" ] || return 0
    jq -r --arg b "$1" --arg c "$2" '.benchmarks[] | select(.name | startswith($b + "/")) | .[$c] // empty' "$3"
}
printf '\n%-28s %10s %10s %8s %10s %8s  %s\n' "figure" "X11" "sway" "ratio" "KWin" "ratio" "goal"
row() {
    local x s k
    x=$(counter "$2" "$3" "$out/x11.json")
    s=$(counter "$2" "$3" "$out/sway.json")
    k=$(counter "$2" "$3" "$out/kwin.json")
    awk -v n="$1" -v x="$x" -v s="$s" -v k="$k" -v u="$4" '
        function cell(v) { return v == "" ? sprintf("%10s %8s", "-", "-") : x == "" ? sprintf("%8.2f%s %8s", v, u, "-") : sprintf("%8.2f%s %7.2fx", v, u, v / x) }
        function met(v) { return v == "" || x == "" || v / x <= 1.25 }
        BEGIN {
            printf "%-28s %s %s %s  <= 1.25x %s\n", n, (x == "" ? sprintf("%10s", "-") : sprintf("%8.2f%s", x, u)), cell(s), cell(k),
                (x == "" || (s == "" && k == "") ? "(not taken: see the logs)" : met(s) && met(k) ? "ok" : "OVER GOAL")
        }'
}
row "exec -> capture ready" ExecToCaptureReady median_ms " ms"
row "exec -> first action" ExecToFirstAction median_ms " ms"
row "release -> action started" ReleaseToActionStarted median_ms " ms"
row "CPU per 500-point stroke" StrokeCpu cpu_ms " ms"
row "idle resident" Idle rss_mb " MB"
# A figure a benchmark could not take (it says why) is no figure: named here, and the run fails.
failed=0
for desktop in x11 sway kwin; do
    [ -f "$out/$desktop.json" ] || continue
    while IFS= read -r line; do
        echo "not taken on $desktop: $line" >&2
        failed=1
    done < <(jq -r '.benchmarks[] | select(.error_occurred == true) | "\(.name): \(.error_message)"' "$out/$desktop.json")
done
[ "$failed" -eq 0 ] || { echo "wayland.sh: some figures were not taken (logs kept in $out)" >&2; trap - EXIT; exit 1; }
