# Helpers shared by the editor's end-to-end scripts; sourced after "$E2E_LIB" and e2e_setup.

EDITOR=Scribbet.EXE
DUMP=${EDITOR_RECORD_DUMP:?EDITOR_RECORD_DUMP must name the record dump}
TAB=$'\t'

# start_editor [TIME]: starts the editor at that day and time (by default Friday, March 7,
# 2025, 10:00 in the morning) and waits until its window is ready for the user; leaves its pid
# in editor and its window in w.
start_editor() {
    e2e_start --faketime "${1:-2025-03-07 10:00:00}" "$EDITOR"
    editor=$E2E_PID
    w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
    e2e_wait_ready "$w"
}

# add_messages TEXT...: adds each text as a new message with Insert and answers the box that
# follows; boxes counts the boxes shown.
add_messages() {
    local text
    for text in "$@"; do
        e2e_key "$w" alt+n Tab
        e2e_type "$w" "$text"
        e2e_key "$w" Insert
        boxes=$((boxes + 1))
        e2e_answer_box $boxes Return
    done
}

# expect_box N TEXT: the Nth box showed exactly TEXT (line feeds written as \n).
expect_box() {
    local text
    text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "$1p" | cut -f4-)
    [ "$text" = "$2" ] || e2e_fail "box $1 said [$text], expected [$2]"
}

# record: the home directory's record file as every reader of the suite sees it.
record() { "$DUMP" "$E2E_HOME/Tarnwick.Rec"; }

# write_messages < LINES: the home directory's record file holds these messages (lines as the
# record dump prints them, without the count).
write_messages() {
    "${EDITOR_RECORD_WRITE:?EDITOR_RECORD_WRITE must name the record writer}" \
        "$E2E_HOME/Tarnwick.Rec" || e2e_fail "cannot write the record file"
}

# ini_settings LINES...: the settings file starts with these lines.
ini_settings() {
    mkdir -p "$XDG_CONFIG_HOME/Tarnwick"
    printf '%s\n' "$@" >"$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini"
}

# program_pid PID: the program itself when PID is the faketime wrapper that started it
# (faketime runs the program as its child, and a signal to the wrapper never reaches it).
program_pid() {
    local child i
    for i in $(seq 1 50); do
        child=$(pgrep -P "$1" | head -n1)
        [ -n "$child" ] && { echo "$child"; return 0; }
        sleep 0.1
    done
    echo "$1"
}

# slow_down PID: runs the program started as PID (or the child that faketime started for it)
# at about a fortieth of its speed, as on a slow machine, until it ends: a window that the
# program shows for a moment stays up long enough to be looked at, even on a busy machine.
slow_down() {
    local pid=$1 target="" tries=0
    while [ -z "$target" ] && [ $tries -lt 500 ] && kill -0 "$pid" 2>/dev/null; do
        target=$(pgrep -P "$pid" | head -n1)
        [ -n "$target" ] || { tries=$((tries + 1)); sleep 0.01; }
    done
    target=${target:-$pid}
    while kill -0 "$target" 2>/dev/null; do
        kill -STOP "$target" 2>/dev/null
        sleep 0.0975
        kill -CONT "$target" 2>/dev/null
        sleep 0.0025
    done
}
