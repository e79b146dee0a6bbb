#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the core, platform and capture-library sources with the
# compile commands of the ci build, one file per processor. Any warning fails, and so does a
# clang-tidy that cannot run or cannot compile a file: a check that did not run passed nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/ci/compile_commands.json ] || { echo "build the ci preset first"; exit 1; }
command -v clang-tidy >/dev/null 2>&1 || { echo "clang-tidy: not installed"; exit 1; }
# The Windows sources are not in the ci build's compile commands.
mapfile -t files < <(git ls-files -- 'src/core/*.cpp' 'src/platform/*.cpp' 'src/hook/*.cpp' ':!:src/*/win32/*')
[ ${#files[@]} -gt 0 ] || { echo "clang-tidy: no sources found"; exit 1; }
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p build/ci --quiet >"$out" 2>"$err" || status=$?
if grep -qE '(warning|error):' "$out"; then
    grep -E -A3 '(warning|error):' "$out"
    echo "clang-tidy: findings above"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    cat "$out" "$err"
    echo "clang-tidy: could not check every file (exit status $status)"
    exit 1
fi
echo "clang-tidy: no warnings in ${#files[@]} files"
