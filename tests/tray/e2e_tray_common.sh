# Helpers shared by the tray program's end-to-end scripts; sourced after "$E2E_LIB".

TRAY=Perchet.exe
FIXTURES=${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}
INI_DIR=$XDG_CONFIG_HOME/Tarnwick
TAB=$'\t'

# write_settings LINE...: the settings file as the suite leaves it.
write_settings() {
    mkdir -p "$INI_DIR"
    printf '%s\n' "$@" >"$INI_DIR/Tarnwick.ini"
}

# tray_icon [SECONDS]: prints the id of the tray program's icon in the desktop's tray.
tray_icon() {
    local end=$((SECONDS + ${1:-15})) w
    while [ $SECONDS -le $end ]; do
        for w in $(xdotool search --onlyvisible --class Perchet 2>/dev/null); do
            # The icon is the small window the tray embeds; the form itself is never shown.
            if xdotool getwindowgeometry "$w" 2>/dev/null | grep -Eq 'Geometry: [1-9][0-9]?x[1-9][0-9]?$'; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.2
    done
    e2e_fail "no tray icon within ${1:-15}s"
}

# tray_windows: the visible windows of the tray program other than its icon, one a line.
tray_windows() {
    local w
    for w in $(xdotool search --onlyvisible --class Perchet 2>/dev/null); do
        [ "$w" = "$ICON" ] || echo "$w"
    done
}

# open_menu: a right-button press on the icon; waits for the menu and leaves its id in MENU.
open_menu() {
    xdotool mousemove --window "$ICON" 12 12 mousedown 3
    local end=$((SECONDS + 10))
    MENU=""
    while [ $SECONDS -le $end ]; do
        MENU=$(tray_windows | tail -n1)
        [ -n "$MENU" ] && break
        sleep 0.2
    done
    xdotool mouseup 3
    [ -n "$MENU" ] || e2e_fail "the right-button press opened no menu"
    e2e_wait_settled "$MENU"
}

# choose KEY...: picks a menu item with the keyboard, as a user can, at a typist's pace (as
# e2e_key does): a menu opens its submenu a moment after the key that asks for it.
choose() {
    local k
    for k in "$@"; do xdotool key "$k"; sleep 0.15; done
}

# log_count REGEX: how many lines of the dialog log match.
log_count() { grep -Ec -- "$1" "$TARNWICK_DIALOG_LOG" || true; }

# checker_login_then_cancel N: the Nth login prompt of the checker is there; Escape ends it,
# and Escape on the message box that follows ends the run.
checker_login_then_cancel() {
    e2e_wait_log_count '^INPUT' "$1" 20
    local w
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    e2e_wait_settled "$w"
    [ -n "${2:-}" ] && e2e_screenshot "$2" >/dev/null
    e2e_key "$w" Escape
    e2e_wait_log_count '^TYPED' "$1"
    e2e_wait_gone "$w"
    e2e_wait_log_count "^BOX.*A single reminder" "$1" 10
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    e2e_wait_settled "$w"
    e2e_key "$w" Escape
    e2e_wait_log_count '^ANSWER' "$(log_count '^BOX')"
    e2e_wait_no_window '^Tarnwick$' 10
}
