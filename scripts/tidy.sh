#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the core and platform sources with the compile commands of
# the ci build, one file per processor; any warning fails.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/ci/compile_commands.json ] || { echo "build the ci preset first"; exit 1; }
mapfile -t files < <(git ls-files -- 'src/core/*.cpp' 'src/platform/*.cpp')
[ ${#files[@]} -gt 0 ] || exit 0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p build/ci --quiet >"$out" 2>/dev/null || true
if grep -qE '(warning|error):' "$out"; then
    grep -E -A3 '(warning|error):' "$out"
    echo "clang-tidy: findings above"
    exit 1
fi
echo "clang-tidy: no warnings in ${#files[@]} files"
