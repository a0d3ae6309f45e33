#!/usr/bin/env bash
# What the user hears while a message box is open, through the real player on SDL's disk
# driver: Default Beep sounds the box's own alert, No Beep holds the device with the silent
# loop so nothing is heard, Custom Sound plays the chosen wave.
export SDL_AUDIODRIVER=disk
source "$E2E_LIB"
e2e_setup checker_sound
source "$(dirname "$0")/e2e_checker_common.sh"
SEP=$'\xc3\xbf'

[ -f "$E2E_HOME/Structure/Skelder.017" ] || e2e_fail "the home directory has no Structure/Skelder.017"
sox -n -r 44100 -c 1 -b 16 "$E2E_DIR/custom.wav" synth 4 sine 880 vol 0.5 ||
    e2e_fail "cannot make the custom wave"

# heard NAME SETTINGS...: previews one message with these settings; leaves in PEAK and FREQ
# the peak amplitude and rough frequency of what was played while its box was open.
heard() {
    local name=$1; shift
    write_settings "[Settings]" "AppDirectory=$E2E_HOME" "$@"
    : >"$TARNWICK_DIALOG_LOG"
    export SDL_DISKAUDIOFILE=$E2E_DIR/$name.raw
    rm -f "$SDL_DISKAUDIOFILE"
    e2e_start "$CHECKER" "${SEP}Sound check: $name${SEP}"
    e2e_wait_log_count '^BOX' 1
    # Two seconds of what a user hears with the box open: the listening itself takes the time.
    sleep 2
    cp "$SDL_DISKAUDIOFILE" "$E2E_DIR/$name.open.raw" 2>/dev/null ||
        e2e_fail "$name: nothing was written to the audio device"
    local w
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    e2e_key "$w" Return
    e2e_wait_exit "$E2E_PID" 10
    local stats
    stats=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_DIR/$name.open.raw" -n remix 1 stat 2>&1)
    PEAK=$(awk '/^Maximum amplitude/ { print $3 }' <<<"$stats")
    FREQ=$(awk '/^Rough +frequency/ { print $3 }' <<<"$stats")
    [ -n "$PEAK" ] || e2e_fail "$name: cannot measure the sound: $stats"
    e2e_log "$name: peak $PEAK, frequency $FREQ"
}

heard default_beep
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.05) }' || e2e_fail "Default Beep: the box's alert was not heard"

heard no_beep "[MsgOptions]" "SelectedSound=2"
awk -v p="$PEAK" 'BEGIN { exit !(p < 0.001) }' || e2e_fail "No Beep: something was heard"

heard custom "[MsgOptions]" "SelectedSound=3" "CustomSound=$E2E_DIR/custom.wav"
awk -v p="$PEAK" -v f="$FREQ" 'BEGIN { exit !(p > 0.3 && f > 800 && f < 960) }' ||
    e2e_fail "Custom Sound: not the custom wave"
e2e_log "ok"
