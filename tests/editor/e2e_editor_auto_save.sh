#!/usr/bin/env bash
# With Auto-Save on, a user edits a message, pages into the list and leaves it with a mouse
# click on a button. The click does what the button says, and the Auto-Save question comes
# after it: Delete answered No, then the edits saved; Quit asks once and ends the editor.
source "$E2E_LIB"
e2e_setup editor_auto_save
source "$(dirname "$0")/e2e_editor_common.sh"
FAKE="2025-03-07 10:00:00"
mkdir -p "$XDG_CONFIG_HOME/Tarnwick"
printf '%s\n' "[Settings]" "AutoSave=True" >"$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini"

start_editor "$FAKE"
boxes=0
add_messages one two

# Places in the window's client area, as laid out by the window.
line1=(60 152)
body=(90 100)
delete_button=(386 254)
quit_button=(606 254)

# Edit message 1, page into the list, and click Delete slowly, as a hand does.
e2e_click "$w" "${line1[@]}"
e2e_click "$w" "${body[@]}"
e2e_key "$w" End
e2e_type "$w" " edited"
e2e_key "$w" Next
xdotool mousemove --window "$w" "${delete_button[@]}" mousedown 1
e2e_wait_idle "$editor"
[ "$(grep -c '^BOX' "$TARNWICK_DIALOG_LOG")" -eq $boxes ] ||
    e2e_fail "a box came up before the button was let go: $(e2e_dialog_log)"
xdotool mouseup 1
e2e_answer_box $((boxes + 1)) alt+n delete_question
expect_box $((boxes + 1)) "Are you sure you want to delete message 1?"
e2e_answer_box $((boxes + 2)) alt+y
expect_box $((boxes + 2)) "Do you want to save the changes to message 1?"
boxes=$((boxes + 2))
e2e_wait_settled "$w"
e2e_screenshot after_delete "$w" >/dev/null

# Once more, and the Quit button: one question, and the editor ends.
e2e_click "$w" "${body[@]}"
e2e_key "$w" End
e2e_type "$w" " again"
e2e_key "$w" Next
e2e_click "$w" "${quit_button[@]}"
e2e_answer_box $((boxes + 1)) alt+y
expect_box $((boxes + 1)) "Do you want to save the changes to message 1?"
e2e_wait_exit "$editor" 10
[ "$(grep -c '^BOX' "$TARNWICK_DIALOG_LOG")" -eq $((boxes + 1)) ] ||
    e2e_fail "more boxes than one at Quit: $(e2e_dialog_log)"

dump=$(record) || e2e_fail "the record file cannot be read"
[ "$(sed -n 1p <<<"$dump")" = "count 2" ] || e2e_fail "count: $(sed -n 1p <<<"$dump")"
[ "$(sed -n 2p <<<"$dump" | cut -d'|' -f1)" = "one edited again" ] ||
    e2e_fail "message 1: $(sed -n 2p <<<"$dump")"
e2e_log "ok"
