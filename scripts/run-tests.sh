#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for the tests, builds, and runs every test: engine unit
# tests, offscreen window tests and end-to-end runs of the laid-out programs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" test
"$root/scripts/build.sh" -DTARNWICK_BUILD_TESTS=ON
# Qt wants a private runtime folder; a root shell in CI has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/tarnwick-runtime.XXXXXX)
    export XDG_RUNTIME_DIR
fi
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"
