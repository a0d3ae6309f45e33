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
