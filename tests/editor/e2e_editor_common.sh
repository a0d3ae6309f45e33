# Helpers shared by the editor's end-to-end scripts; sourced after "$E2E_LIB" and e2e_setup.

EDITOR=Scribbet.EXE
DUMP=${EDITOR_RECORD_DUMP:?EDITOR_RECORD_DUMP must name the record dump}
TAB=$'\t'

# wait_lines REGEX COUNT: until the dialog log holds COUNT lines matching REGEX.
wait_lines() {
    local end=$((SECONDS + 15))
    while [ $SECONDS -le $end ]; do
        [ "$(grep -Ec -- "$1" "$TARNWICK_DIALOG_LOG")" -ge "$2" ] && return 0
        sleep 0.2
    done
    e2e_fail "dialog log never had $2 lines matching /$1/"
}

# answer_box N KEY [SHOT]: waits for the Nth message box, optionally keeps a picture of it,
# and answers it with KEY.
answer_box() {
    wait_lines '^BOX' "$1"
    sleep 0.5
    local w
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    [ -n "${3:-}" ] && e2e_screenshot "$3" "$w" >/dev/null
    e2e_key "$w" "$2"
    wait_lines '^ANSWER' "$1"
}

# expect_box N TEXT: the Nth box showed exactly TEXT (line feeds written as \n).
expect_box() {
    local text
    text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "$1p" | cut -f4-)
    [ "$text" = "$2" ] || e2e_fail "box $1 said [$text], expected [$2]"
}

# record: the home directory's record file as every reader of the suite sees it.
record() { "$DUMP" "$E2E_HOME/Tarnwick.Rec"; }
