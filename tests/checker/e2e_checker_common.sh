# Helpers shared by the checker's end-to-end scripts; sourced after "$E2E_LIB".

CHECKER=Wardell.EXE
FIXTURES=${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}
INI_DIR=$XDG_CONFIG_HOME/Tarnwick

# write_settings LINE...: the settings file as the editor and the tray program leave it.
write_settings() {
    mkdir -p "$INI_DIR"
    printf '%s\n' "$@" >"$INI_DIR/Tarnwick.ini"
}

# answer_login TEXT: types at the login prompt (an empty TEXT presses Escape).
answer_login() {
    e2e_wait_log_count '^INPUT' 1
    local w
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    e2e_wait_settled "$w"
    e2e_screenshot login "$w" >/dev/null
    if [ -n "$1" ]; then
        e2e_type "$w" "$1"
        e2e_key "$w" Return
    else
        e2e_key "$w" Escape
    fi
    e2e_wait_log_count '^TYPED' 1
}

# box_lines: the BOX lines of the dialog log, one a line.
box_lines() { grep '^BOX' "$TARNWICK_DIALOG_LOG"; }

# expect_box N REGEX: the Nth box line matches the extended regular expression.
expect_box() {
    local line
    line=$(box_lines | sed -n "$1p")
    [[ $line =~ $2 ]] || e2e_fail "box $1 was [$line], expected /$2/"
}

# The last line every message box ends with: the time of the fake clock (it runs on from
# 03:05 PM) and the long date, then one space.
NOW_LINE='It is currently 03:0[5-9] PM on Friday, (7 March|March 7),? 2025 $'
TAB=$'\t'
