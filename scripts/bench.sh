#!/usr/bin/env bash
# Builds the dev preset and runs the core benchmarks; the last table sets each figure (median of
# the repetitions) beside the baseline measured in the same run, as a ratio, with its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
qs_ensure_packages $QS_BUILD_PACKAGES
qs_build_preset dev
if [ -z "${QS_UNISTROKE_DIR:-}" ] && [ -d ../shared/data/unistroke ]; then
    export QS_UNISTROKE_DIR="$PWD/../shared/data/unistroke"
fi
# The machine may be shared: unless told otherwise, repeat each figure in shuffled order and
# compare medians, so that a burst of load on one run does not decide a ratio.
args=("$@")
case " $* " in
*--benchmark_repetitions*) ;;
*) args+=(--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true) ;;
esac
qs_say "running build/dev/bench/core/bench_core ${args[*]}"
build/dev/bench/core/bench_core "${args[@]}"
