# Sourced by run-fuzzers.sh. A machine that stalls (every target at once, in the same second)
# makes an input time out that runs in a fraction of a second. A timed-out input is run once
# more on its own: only one that times out (or fails) again is a finding.
#   replays_in_time TARGET ARTIFACTS BINARY
# succeeds when TARGET's run ended on a timeout whose input now runs in time; the input is
# then kept as <input>.stall, out of the findings.
replays_in_time() {
    local target=$1 artifacts=$2 binary=$3 input
    grep -q 'ERROR: libFuzzer: timeout' "$artifacts/$target.log" || return 1
    input=$(ls -t "$artifacts/$target-timeout-"* 2>/dev/null | grep -v '\.stall$' | head -n 1)
    [ -n "$input" ] || return 1
    if QT_QPA_PLATFORM=offscreen "$binary" -timeout=20 -rss_limit_mb=2048 "$input" \
        >"$artifacts/$target-replay.log" 2>&1; then
        echo "$target: $(basename "$input") timed out once and replays in time: a stall, not a finding"
        mv "$input" "$input.stall"
        return 0
    fi
    return 1
}
