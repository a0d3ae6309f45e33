#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for the tests, builds, and runs every test: engine unit
# tests, offscreen window tests and end-to-end runs of the laid-out programs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/test-env.sh
. "$root/scripts/test-env.sh"
prepare_test_run
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"
