#!/usr/bin/env bash
# A user types a text, clicks into the start date and types an impossible date, then presses
# Insert: the box says the start date is incorrect. Once it is answered with Return, the date
# is selected again, so the corrected date typed next replaces it, and Insert adds the
# message with that date.
source "$E2E_LIB"
e2e_setup editor_validation
source "$(dirname "$0")/e2e_editor_common.sh"

start_editor

e2e_key "$w" Tab
e2e_type "$w" "Dentist"
# The start date sits at the top of the date frame, right of the text.
e2e_click "$w" 236 80
e2e_type "$w" "023026"
e2e_screenshot typed "$w" >/dev/null
e2e_key "$w" Insert
e2e_answer_box 1 Return incorrect
expect_box 1 "Start date is incorrect"
e2e_wait_settled "$w"
e2e_screenshot back_in_the_date "$w" >/dev/null

e2e_type "$w" "122126"
e2e_key "$w" Insert
e2e_answer_box 2 Return added
expect_box 2 "Message successfully added to record"

e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
dump=$(record) || e2e_fail "the record file cannot be read"
e2e_log "record:"$'\n'"$dump"
[ "$(sed -n 1p <<<"$dump")" = "count 1" ] || e2e_fail "count: $(sed -n 1p <<<"$dump")"
[[ $(sed -n 2p <<<"$dump") == "Dentist||12/21/26|03/07/25|"* ]] ||
    e2e_fail "message 1: $(sed -n 2p <<<"$dump")"
e2e_log "ok"
