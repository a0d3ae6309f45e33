#!/usr/bin/env bash
# The fuzz run's second look at a timed-out input: a stall that replays in time is no
# finding, an input that times out again or fails is, and a run that failed otherwise is never
# excused.
set -euo pipefail
source "$(dirname "$0")/../../fuzz/replay.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A stand-in for a fuzz target run on one input: it ends as its name says.
for outcome in passes fails; do
    printf '#!/bin/sh\n%s\n' "$([ $outcome = passes ] && echo 'exit 0' || echo 'exit 70')" \
        >"$work/$outcome"
    chmod +x "$work/$outcome"
done

# case NAME LOG-LINE BINARY EXPECTED(0 excused, 1 finding)
check() {
    local name=$1 line=$2 binary=$3 expected=$4 got=0
    rm -rf "$work/artifacts"
    mkdir "$work/artifacts"
    echo "$line" >"$work/artifacts/fuzz_x.log"
    echo input >"$work/artifacts/fuzz_x-timeout-abc"
    replays_in_time fuzz_x "$work/artifacts" "$work/$binary" >/dev/null || got=1
    [ "$got" = "$expected" ] || fail "$name: replays_in_time gave $got, expected $expected"
    if [ "$expected" = 0 ]; then
        [ -f "$work/artifacts/fuzz_x-timeout-abc.stall" ] || fail "$name: the stall is not set aside"
    else
        [ -f "$work/artifacts/fuzz_x-timeout-abc" ] || fail "$name: the finding was moved"
    fi
}
check "stall" "==1== ERROR: libFuzzer: timeout after 21 seconds" passes 0
check "times out again" "==1== ERROR: libFuzzer: timeout after 21 seconds" fails 1
check "a crash" "==1== ERROR: AddressSanitizer: heap-buffer-overflow" passes 1
echo "ok"
