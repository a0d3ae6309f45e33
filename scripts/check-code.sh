#!/usr/bin/env bash
# The code checks of the test command: every C++ file formatted as .clang-format says, and
# clang-tidy's checks (.clang-tidy) clean over every source file the build compiles.
#   scripts/check-code.sh [BUILD_DIR] [format|tidy]
# BUILD_DIR holds compile_commands.json (the build writes it); default ./build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNWICK_BUILD_DIR:-$root/build}}
what=${2:-all}
cd "$root"

status=0
if [ "$what" = all ] || [ "$what" = format ]; then
    # Every tracked C++ file, and the new ones not yet added.
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
        '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v '^build')
    if ! clang-format --dry-run -Werror "${files[@]}"; then
        echo "Some files are not formatted: run clang-format -i on them." >&2
        status=1
    fi
fi

if [ "$what" = all ] || [ "$what" = tidy ]; then
    [ -f "$build/compile_commands.json" ] ||
        { echo "No $build/compile_commands.json: build first." >&2; exit 1; }
    jobs=${TARNWICK_LINT_JOBS:-$(nproc)}
    # Our sources only: Qt's generated files in the build tree are not ours to mend.
    if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(?!build/)" >"$build/clang-tidy.log" 2>&1 ||
        grep -q 'error: ' "$build/clang-tidy.log"; then
        sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -A3 -E '(error|warning): ' >&2
        echo "clang-tidy found the above (whole log: $build/clang-tidy.log)." >&2
        status=1
    fi
fi
exit $status
