#!/usr/bin/env bash
# Builds the dev preset and runs the core benchmarks; the last table sets each figure beside
# the baseline measured in the same run, as a ratio, with its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
qs_ensure_packages $QS_BUILD_PACKAGES
qs_build_preset dev
if [ -z "${QS_UNISTROKE_DIR:-}" ] && [ -d ../shared/data/unistroke ]; then
    export QS_UNISTROKE_DIR="$PWD/../shared/data/unistroke"
fi
qs_say "running build/dev/bench/core/bench_core $*"
build/dev/bench/core/bench_core "$@"
