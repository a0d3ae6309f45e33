# Helpers shared by the editor's end-to-end scripts; sourced after "$E2E_LIB" and e2e_setup.

EDITOR=Scribbet.EXE
DUMP=${EDITOR_RECORD_DUMP:?EDITOR_RECORD_DUMP must name the record dump}
TAB=$'\t'

# expect_box N TEXT: the Nth box showed exactly TEXT (line feeds written as \n).
expect_box() {
    local text
    text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "$1p" | cut -f4-)
    [ "$text" = "$2" ] || e2e_fail "box $1 said [$text], expected [$2]"
}

# record: the home directory's record file as every reader of the suite sees it.
record() { "$DUMP" "$E2E_HOME/Tarnwick.Rec"; }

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
