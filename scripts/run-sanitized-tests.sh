#!/usr/bin/env bash
# The unit and window tests once more, built with the address and undefined-behaviour
# sanitizers into a build folder of their own (build-sanitize, or $TARNWICK_SANITIZE_DIR).
# A fault the sanitizers find ends its test with a report. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/test-env.sh
. "$root/scripts/test-env.sh"
build=${TARNWICK_SANITIZE_DIR:-$root/build-sanitize}
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNWICK_BUILD_TESTS=ON -DTARNWICK_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
ensure_runtime_dir
# Some tests start a helper under a preloaded library (faketime, a file system without
# locks), which then comes before the sanitizers' runtime. Leaks that the desktop's libraries
# keep on purpose until the process ends are theirs: the suppressions name those only.
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/leak-suppressions.txt:print_suppressions=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -LE 'e2e|lint|fuzz' "$@"
