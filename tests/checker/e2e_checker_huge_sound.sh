#!/usr/bin/env bash
# A custom sound of a gigabyte (a wave whose data is mostly a hole in the file): the box comes
# up as with a small sound, and the checker holds no more memory for it than for the small one.
# On SDL's disk driver, so that how far the sound has played can be seen from its output file.
export SDL_AUDIODRIVER=disk
source "$E2E_LIB"
e2e_setup checker_huge_sound
source "$(dirname "$0")/e2e_checker_common.sh"
FAKE="2025-03-07 15:05:00"
"$FIXTURES" "$E2E_HOME" one || e2e_fail "cannot write the test database"

# wave FILE SIZE: a 16-bit mono wave header claiming SIZE bytes in all, then a hole.
wave() {
    local data=$(($2 - 44))
    le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
    { printf 'RIFF'; le32 $(($2 - 8)); printf 'WAVEfmt '; le32 16
      printf '\x01\x00\x01\x00'; le32 22050; le32 44100; printf '\x02\x00\x10\x00'
      printf 'data'; le32 $data; } >"$1"
    truncate -s "$2" "$1"
}

# peak_memory FILE: checks once with FILE as the custom sound; sets peak to the checker's peak
# resident size in kB while its box is up, and box_ms to how long the box took to come.
boxes=0
played() { [ "$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)" -ge "$1" ]; }
peak_memory() {
    write_settings "[MsgOptions]" "SelectedSound=3" "CustomSound=$1" \
        "[Startup]" "AutoEnter=true" "Login=BOB"
    local checker pid t0 t1
    export SDL_DISKAUDIOFILE=$E2E_DIR/sound$boxes.raw
    t0=$(date +%s%N)
    e2e_start --faketime "$FAKE" "$CHECKER"
    checker=$E2E_PID
    boxes=$((boxes + 1))
    e2e_wait_log_count '^BOX' $boxes
    t1=$(date +%s%N)
    pid=$(pgrep -P "$checker" | head -n1)
    # The sound well under way: half a second of it out (16-bit stereo at 44.1 kHz).
    e2e_wait_until 10 "half a second of sound played" played 88200
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/${pid:-$checker}/status")
    e2e_answer_box $boxes Return
    e2e_wait_exit "$checker" 10
    box_ms=$(((t1 - t0) / 1000000))
}

wave "$E2E_DIR/small.wav" 100044
wave "$E2E_DIR/huge.wav" $((1024 * 1024 * 1024))
peak_memory "$E2E_DIR/small.wav"
small=$peak small_ms=$box_ms
peak_memory "$E2E_DIR/huge.wav"
huge=$peak huge_ms=$box_ms
e2e_log "peak memory: ${small} kB with a small sound (box after ${small_ms} ms), ${huge} kB with 1 GB (box after ${huge_ms} ms)"
[ -n "$small" ] && [ -n "$huge" ] || e2e_fail "no memory figures"
[ $((huge - small)) -lt $((50 * 1024)) ] || e2e_fail "the huge sound took $(((huge - small) / 1024)) MB more"
expect_box 2 'A single reminder'
e2e_log "ok"
