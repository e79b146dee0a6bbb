#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs them all at once, each for the given
# number of seconds (default 60), starting from the seed corpus in fuzz/corpus. Fails when any
# target finds a fault; the input that shows it is kept in build/fuzz/findings/<target>/.
#   scripts/fuzz.sh          # the bounded run of the test command
#   scripts/fuzz.sh 3600     # a long run: an hour for each target
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

seconds=${1:-60}
qs_ensure_packages $QS_BUILD_PACKAGES $QS_FUZZ_PACKAGES
qs_build_preset fuzz

# Seeds per target: the corpus in the tree, and the golden patron files of the unit tests.
declare -A seeds=(
    [patron_file]="fuzz/corpus/patron_file tests/core/library/data"
    [keystrokes]="fuzz/corpus/keystrokes"
    [number_text]="fuzz/corpus/number_text"
)
pids=()
names=()
for target in "${!seeds[@]}"; do
    work=build/fuzz/corpus/$target
    findings=build/fuzz/findings/$target
    mkdir -p "$work" "$findings"
    log=build/fuzz/$target.log
    # The first folder gathers what the run learns, so the tree's seeds stay as they are. A run
    # that stalls for 10 s on one input counts as a finding too.
    # shellcheck disable=SC2086
    build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" ${seeds[$target]} >"$log" 2>&1 &
    pids+=($!)
    names+=("$target")
done
qs_say "fuzzing ${names[*]} for ${seconds} s each"
failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        qs_say "fuzz_${names[$i]}: $(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/${names[$i]}.log" | awk '{print $2}') runs, no finding"
    else
        failed=1
        qs_say "fuzz_${names[$i]} found a fault; its log (end):"
        tail -n 40 "build/fuzz/${names[$i]}.log"
        ls "build/fuzz/findings/${names[$i]}"
    fi
done
exit $failed
