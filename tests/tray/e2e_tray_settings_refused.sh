#!/usr/bin/env bash
# The auto-clock switched on while its settings folder takes no new file (a folder made
# read-only, the way a full disk refuses the file): one box names the settings file and says
# the choice ends with the program, and a further choice in the same run shows no second one.
source "$E2E_LIB"
e2e_setup tray_settings_refused
source "$(dirname "$0")/e2e_tray_common.sh"
INI=$INI_DIR/Tarnwick.ini
NOT_SAVED="could not be saved"

write_settings "[Auto-Clock]" "ClockEnabled=False" "ClockInterval=1"
"$FIXTURES" "$E2E_HOME" one || e2e_fail "cannot write the test database"
e2e_start "$TRAY"
TRAY_PID=$E2E_PID
ICON=$(tray_icon) || exit 1
e2e_wait_until 10 "the tray records its home" test -n "$(e2e_setting Settings AppDirectory)"

# Root passes by a folder's mode bits, not by its immutable flag.
trap 'chattr -i "$INI_DIR" 2>/dev/null; e2e_finish' EXIT
chmod a-w "$INI_DIR"
if touch "$INI_DIR/probe" 2>/dev/null; then
    rm -f "$INI_DIR/probe"
    chattr +i "$INI_DIR" 2>/dev/null || { e2e_log "skipped: the folder cannot be made read-only"; exit 77; }
fi

open_menu
choose Up Up Up Up Return  # "Auto-Clock..."
clock=$(e2e_wait_window '^Tarnwick Auto-Clock$') || exit 1
e2e_wait_ready "$clock"
e2e_click "$clock" 208 52  # the Disabled button turns to Enabled
e2e_click "$clock" 208 20  # Exit
e2e_answer_box 1 Return not-saved
line=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | head -n1)
[ "$line" = "BOX${TAB}Tarnwick${TAB}48${TAB}The settings file \"$INI\" could not be written (the disk may be full, or the file read-only), so the choice could not be saved: it holds only in this program, until the program ends." ] ||
    e2e_fail "the box was: $line"
e2e_wait_no_window '^Tarnwick Auto-Clock$' 5
[ "$(e2e_setting Auto-Clock ClockEnabled)" = False ] || e2e_fail "the refused choice reached the file"

# A further choice, refused as well, says nothing more: its own box comes, and by the time
# Exit asks (the tray takes its menu's choices in turn) any box it had would have come too.
open_menu
choose Down Down Down Down Right Return  # "Load Tarnwick on Startup"
e2e_answer_box 2 Return
e2e_wait_file "$XDG_CONFIG_HOME/autostart/Tarnwick 3.5.desktop" 10
open_menu
choose Down Return  # "Exit"
e2e_answer_box 3 Return
e2e_wait_exit "$TRAY_PID" 10
[ "$(log_count "$NOT_SAVED")" -eq 1 ] || e2e_fail "a second choice showed: $(e2e_dialog_log)"
[ "$(e2e_setting Startup LoadOnStartup)" != True ] || e2e_fail "the refused choice reached the file"
e2e_log "ok"
