#!/usr/bin/env bash
# The tray program as a user meets it: started from the home directory it puts its icon into
# the desktop's tray; a right-button press opens its menu; "Check Messages" and a double-click
# start the real checker, whose login box appears; "Launch Editor" opens the editor; a second
# copy says it is already running while the first keeps its icon; Exit asks, and No keeps it.
source "$E2E_LIB"
e2e_setup tray_menu
source "$(dirname "$0")/e2e_tray_common.sh"

"$FIXTURES" "$E2E_HOME" one || e2e_fail "cannot write the test database"
e2e_start "$TRAY"
TRAY_PID=$E2E_PID
ICON=$(tray_icon) || exit 1
e2e_wait_settled "$ICON"
e2e_screenshot icon >/dev/null
[ "$(e2e_setting Settings AppDirectory)" = "$E2E_HOME" ] ||
    e2e_fail "AppDirectory is [$(e2e_setting Settings AppDirectory)]"
[ -z "$(tray_windows)" ] || e2e_fail "a window of the tray program is on the screen"

# A left single click does nothing.
xdotool mousemove --window "$ICON" 12 12 click 1
e2e_wait_idle "$TRAY_PID"
[ -z "$(tray_windows)" ] || e2e_fail "a left click opened something"
[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "a left click showed: $(e2e_dialog_log)"

open_menu
e2e_screenshot menu >/dev/null
choose Up Return  # the last item, "Check Messages"
checker_login_then_cancel 1 login

xdotool mousemove --window "$ICON" 12 12 click --repeat 2 --delay 120 1
checker_login_then_cancel 2

open_menu
choose Up Up Return  # "Launch Editor"
editor=$(e2e_wait_window '^Tarnwick - Editor$' 20) || exit 1
e2e_wait_ready "$editor"
e2e_screenshot editor >/dev/null
kill "$(xdotool getwindowpid "$editor")"
e2e_wait_no_window '^Tarnwick - Editor$' 10

e2e_start "$TRAY"
second=$E2E_PID
boxes=$(log_count '^BOX')
e2e_answer_box $((boxes + 1)) Return second-copy
grep -q "^BOX${TAB}Tarnwick${TAB}64${TAB}Tarnwick is already running$" "$TARNWICK_DIALOG_LOG" ||
    e2e_fail "the second copy showed: $(e2e_dialog_log)"
e2e_wait_exit "$second" 10
e2e_running "$TRAY_PID" || e2e_fail "the first copy ended"
[ "$(tray_icon 2)" = "$ICON" ] || e2e_fail "the first copy's icon is gone"

boxes=$(log_count '^BOX')
open_menu
choose Down Return  # "Exit"
e2e_answer_box $((boxes + 1)) alt+n exit-question
grep -q "Are you sure you want to quit?" "$TARNWICK_DIALOG_LOG" || e2e_fail "no question at Exit"
[ "$(grep '^ANSWER' "$TARNWICK_DIALOG_LOG" | tail -n1)" = "ANSWER${TAB}7" ] || e2e_fail "not answered No"
e2e_wait_idle "$TRAY_PID"
e2e_running "$TRAY_PID" || e2e_fail "No to the question ended the program"
[ "$(tray_icon 2)" = "$ICON" ] || e2e_fail "the icon is gone after No"
open_menu
choose Down Return
e2e_answer_box $((boxes + 2)) Return
e2e_wait_exit "$TRAY_PID" 10
xdotool search --onlyvisible --class Perchet >/dev/null 2>&1 && e2e_fail "the icon stayed after Exit"
e2e_log "ok"
