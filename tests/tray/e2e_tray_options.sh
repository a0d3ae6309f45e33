#!/usr/bin/env bash
# The tray menu's options as a user sets them: "Load Tarnwick on Startup" warns that a restart
# may be needed and writes a valid autostart entry that starts this very program from its home
# directory; turning it off removes the entry without a word. Then the auto-clock, switched on
# in its window, starts the real checker when its countdown ends (the tick shortened here from
# a minute to 50 ms, so that an hour passes in three seconds).
source "$E2E_LIB"
e2e_setup tray_options
source "$(dirname "$0")/e2e_tray_common.sh"
export TARNWICK_CLOCK_TICK_MS=50
ENTRY=$XDG_CONFIG_HOME/autostart/Tarnwick\ 3.5.desktop

"$FIXTURES" "$E2E_HOME" one || e2e_fail "cannot write the test database"
e2e_start "$TRAY"
ICON=$(tray_icon) || exit 1

open_menu
choose Down Down Down Down Right
e2e_screenshot startup-options >/dev/null
choose Return  # "Load Tarnwick on Startup"
e2e_answer_box 1 Return restart-warning
grep -q "^BOX${TAB}Tarnwick${TAB}64${TAB}You may need to restart Tarnwick\\\\n for the changes to take effect.$" \
    "$TARNWICK_DIALOG_LOG" || e2e_fail "the warning was: $(e2e_dialog_log)"
e2e_wait_file "$ENTRY" 10
out=$(desktop-file-validate "$ENTRY" 2>&1) || e2e_fail "the entry is not valid: $out"
grep -qxF "Exec=\"$E2E_HOME/Perchet.exe\"" "$ENTRY" || e2e_fail "Exec: $(grep ^Exec "$ENTRY")"
grep -qxF "Path=$E2E_HOME" "$ENTRY" || e2e_fail "Path: $(grep ^Path "$ENTRY")"
[ "$(e2e_setting Startup LoadOnStartup)" = True ] || e2e_fail "LoadOnStartup not True"
cp "$ENTRY" "$E2E_ARTIFACTS/autostart.desktop"

open_menu
choose Down Down Down Down Right Return
e2e_wait_until 10 "the autostart entry removed" test ! -e "$ENTRY"
[ "$(log_count '^BOX')" -eq 1 ] || e2e_fail "turning it off showed: $(e2e_dialog_log)"
[ "$(e2e_setting Startup LoadOnStartup)" = False ] || e2e_fail "LoadOnStartup not False"

open_menu
choose Up Up Up Up Return  # "Auto-Clock..."
clock=$(e2e_wait_window '^Tarnwick Auto-Clock$') || exit 1
e2e_wait_ready "$clock"
e2e_screenshot auto-clock "$clock" >/dev/null
e2e_click "$clock" 208 52  # the Disabled button turns to Enabled
e2e_screenshot auto-clock-enabled "$clock" >/dev/null
started=$(date +%s%N)
e2e_click "$clock" 208 20  # Exit
e2e_wait_no_window '^Tarnwick Auto-Clock$' 5
[ "$(e2e_setting Auto-Clock ClockEnabled)" = True ] || e2e_fail "ClockEnabled not True"
[ "$(e2e_setting Auto-Clock ClockInterval)" = 1 ] || e2e_fail "ClockInterval not 1"

e2e_wait_log_count '^INPUT' 1 30
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
# Sixty ticks of 50 ms make the hour; a checker started sooner did not wait for the end.
[ "$elapsed_ms" -ge 2900 ] || e2e_fail "the checker started after ${elapsed_ms} ms"
e2e_log "the countdown of one hour ended after ${elapsed_ms} ms"
checker_login_then_cancel 1 checker-login
e2e_log "ok"
