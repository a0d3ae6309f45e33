#!/usr/bin/env bash
# Builds the fuzz targets with clang in a build folder of their own and runs each for the
# given number of seconds (60 unless told), all at once, on a copy of the seed corpus kept in
# fuzz/corpus. Fails when any target finds a crash, a leak, undefined behaviour or a broken
# rule; the input that did it is kept in <build>/artifacts/fuzz.
#   fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
fuzz_build=$build/fuzz-clang
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_record_file fuzz_preview_line fuzz_help_command_line fuzz_wave_layout)

cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzz_build" --parallel "$(nproc)" --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 ||
    { tail -n 40 "$build/fuzz-build.log"; exit 1; }

artifacts=$build/artifacts/fuzz
work=$build/fuzz-corpus
mkdir -p "$artifacts"
pids=()
for target in "${targets[@]}"; do
    seeds=$root/fuzz/corpus/${target#fuzz_}
    mkdir -p "$work/$target"
    # New inputs go to the work folder; the seeds in the repository stay as they are.
    QT_QPA_PLATFORM=offscreen "$fuzz_build/fuzz/$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -max_len=40000 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$work/$target" "$seeds" \
        >"$artifacts/$target.log" 2>&1 &
    pids+=($!)
done
source "$root/fuzz/replay.sh"
failed=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${targets[$i]}: $(grep -E 'stat::number_of_executed_units' "$artifacts/${targets[$i]}.log" | awk '{print $2}') runs, no finding"
    elif replays_in_time "${targets[$i]}" "$artifacts" "$fuzz_build/fuzz/${targets[$i]}"; then
        :
    else
        failed=1
        echo "${targets[$i]}: FOUND A FAULT (see $artifacts/${targets[$i]}.log)"
        tail -n 30 "$artifacts/${targets[$i]}.log"
    fi
done
exit $failed
