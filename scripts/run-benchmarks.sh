#!/usr/bin/env bash
# Builds the suite with its benchmarks and runs every one of them: each figure is printed beside
# its floor, measured in the same run, with their ratio and the target it must stay within.
# Extra arguments go to every benchmark, for example --benchmark_filter=32767.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/test-env.sh
. "$root/scripts/test-env.sh"
prepare_test_run
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0
for benchmark in "$build"/bench/*/*_benchmark; do
    [ -x "$benchmark" ] || continue
    echo "== $(basename "$benchmark")"
    "$benchmark" "$@" 2> >(grep -v -e 'This plugin does not support' -e '^QStandardPaths' >&2) ||
        status=1
done
exit $status
