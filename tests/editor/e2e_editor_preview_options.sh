#!/usr/bin/env bash
# Preview shows the stored message in the checker's box exactly as written, runs of spaces and
# line breaks included. The options window then chooses the exclamation icon, and a check run
# started from the editor shows its box with that icon.
source "$E2E_LIB"
e2e_setup editor_preview_options
source "$(dirname "$0")/e2e_editor_common.sh"
FAKE="2025-03-07 10:00:00"

# For bob, at 09:30, today: "Staff  meeting" with two spaces, then "  in room 4" on a line
# of its own.
write_messages <<'LINES'
Staff  meeting\n  in room 4|bob|03/07/25|03/07/25|09:30 am|09:30 am|0|00101|10001000|00000001
LINES
ini_settings "[Startup]" "AutoEnter=True" "Login=BOB"

start_editor "$FAKE"
e2e_key "$w" Next Down
e2e_wait_settled "$w"
e2e_key "$w" alt+p
e2e_answer_box 1 Return preview
# box_starts N TEXT: the Nth box's text begins with TEXT (the long date follows the locale).
box_starts() {
    local text
    text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "$1p" | cut -f4-)
    [ "${text#"$2"}" != "$text" ] || e2e_fail "box $1 said [$text], expected it to begin [$2]"
}
box_starts 1 "bob,\n     Staff  meeting\n  in room 4\n\nAt 09:30 am\nIt is currently 10:00 AM on Friday"
[ "$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n 1p | cut -f3)" = 17 ] ||
    e2e_fail "the preview's box does not carry the critical icon of a fresh store"

# Preferences, Message Options...: choose Exclamation and Apply with Enter.
e2e_key "$w" alt+r Down Return
o=$(e2e_wait_window '^Tarnwick Message Options$') || exit 1
e2e_wait_ready "$o"
e2e_click "$o" 180 49
e2e_wait_settled "$o"
e2e_screenshot options "$o" >/dev/null
e2e_key "$o" Return
e2e_wait_no_window '^Tarnwick Message Options$'
[ "$(e2e_setting MsgOptions SelectedIcon)" = 2 ] ||
    e2e_fail "SelectedIcon is [$(e2e_setting MsgOptions SelectedIcon)]"
[ "$(e2e_setting MsgOptions SelectedSound)" = 1 ] ||
    e2e_fail "SelectedSound is [$(e2e_setting MsgOptions SelectedSound)]"

# Messages, Check: the checker's box now carries the exclamation point.
e2e_key "$w" alt+m h
e2e_answer_box 2 Return check
[ "$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n 2p | cut -f3)" = 49 ] ||
    e2e_fail "the check's box is not the exclamation box: $(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n 2p)"
box_starts 2 "Message To: bob\nStaff  meeting\n  in room 4\n\nAt 09:30 am\nIt is currently 10:00 AM on Friday"

e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
e2e_finish
