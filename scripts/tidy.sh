#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source of the program and its capture library with the
# compile commands of the ci build, one file per processor. Any warning fails, and so does a
# clang-tidy that cannot run or cannot compile a file: a check that did not run passed nothing.
# "tidy.sh windows" checks the Windows sources instead, with the windows build's commands.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
[ -f "build/$preset/compile_commands.json" ] || { echo "build the $preset preset first"; exit 1; }
command -v clang-tidy >/dev/null 2>&1 || { echo "clang-tidy: not installed"; exit 1; }
extra=()
effect_files=()
if [ "$preset" = windows ]; then
    mapfile -t files < <(git ls-files -- 'src/*/win32/*.cpp' 'src/*Win32*.cpp')
    # clang reads the mingw-w64 headers as gcc does once it is told the target; the C++ library
    # is gcc's, which clang does not look for on its own.
    gcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    extra=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
    for dir in "$gcc/include/c++" "$gcc/include/c++/x86_64-w64-mingw32" "$gcc/include/c++/backward"; do
        extra+=("--extra-arg=-isystem$dir")
    done
else
    mapfile -t files < <(git ls-files -- 'src/core/*.cpp' 'src/platform/*.cpp' 'src/hook/*.cpp' 'src/shared/*.cpp' 'src/ui/*.cpp' 'src/app/*.cpp' ':!:src/*/win32/*' ':!:src/hook/kwin/*')
    # The KWin effect is a project of its own (Qt 5), with its own compile commands where it is built.
    if [ -f "build/$preset/kwin-effect/compile_commands.json" ]; then
        mapfile -t effect_files < <(git ls-files -- 'src/hook/kwin/*.cpp')
    fi
fi
[ ${#files[@]} -gt 0 ] || { echo "clang-tidy: no sources found"; exit 1; }
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p "build/$preset" --quiet "${extra[@]}" >"$out" 2>"$err" || status=$?
if [ ${#effect_files[@]} -gt 0 ]; then
    printf '%s\n' "${effect_files[@]}" |
        xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p "build/$preset/kwin-effect" --quiet >>"$out" 2>>"$err" ||
        status=$?
fi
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
