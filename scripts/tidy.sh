#!/usr/bin/env bash
# Runs clang-tidy over the core and platform sources with the compile commands of the ci build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/ci/compile_commands.json ] || { echo "build the ci preset first"; exit 1; }
mapfile -t files < <(git ls-files -- 'src/core/*.cpp' 'src/platform/*.cpp')
[ ${#files[@]} -gt 0 ] || exit 0
clang-tidy -p build/ci --quiet "${files[@]}"
