#!/usr/bin/env bash
# The editor's preview: the message travels in the arguments, shell characters and all, and
# is shown alone, without the database, the login or any change to the settings, even with
# a custom sound that is gone. Then a check cancelled in the second of three boxes: the third
# never shows.
source "$E2E_LIB"
e2e_setup checker_preview
source "$(dirname "$0")/e2e_checker_common.sh"
FAKE="2025-03-07 15:05:00"
SEP=$'\xc3\xbf'

write_settings "[Settings]" "AppDirectory=$E2E_HOME" \
    "[MsgOptions]" "SelectedSound=3" "CustomSound=$E2E_DIR/gone.wav" "SelectedIcon=3"
cp "$INI_DIR/Tarnwick.ini" "$E2E_DIR/settings.before"

body="Check \$(touch $E2E_DIR/ran) \`touch $E2E_DIR/ran\`; 'a' \"b\" | & *"
e2e_start --faketime "$FAKE" "$CHECKER" "${SEP}${body}${SEP}At" "09:30" "AM"
e2e_answer_box 1 Return preview_general
e2e_wait_exit "$E2E_PID" 10

e2e_start --faketime "$FAKE" "$CHECKER" "Bob, Alice,${SEP}Staff meeting${SEP}From 08:00 AM to 10:30 AM"
e2e_answer_box 2 Escape preview_personal
e2e_wait_exit "$E2E_PID" 10

[ -e "$E2E_DIR/ran" ] && e2e_fail "a preview ran part of its text"
[ -e "$E2E_HOME/Tarnwick.Rec" ] && e2e_fail "a preview opened the database"
grep -q '^INPUT' "$TARNWICK_DIALOG_LOG" && e2e_fail "a preview asked for the login"
cmp -s "$INI_DIR/Tarnwick.ini" "$E2E_DIR/settings.before" || e2e_fail "a preview changed the settings"
quoted=$(sed 's/[][\.*^$()|+?{}]/\\&/g' <<<"$body")
expect_box 1 "^BOX${TAB}Tarnwick${TAB}65${TAB}\\\\n     ${quoted}\\\\n\\\\nAt 09:30 AM\\\\n$NOW_LINE"
expect_box 2 "^BOX${TAB}Tarnwick${TAB}65${TAB}Bob, Alice,\\\\n     Staff meeting\\\\n\\\\nFrom 08:00 AM to 10:30 AM\\\\n$NOW_LINE"

# A check: Escape at the prompt logs nobody in; Cancel in the second box ends the run.
write_settings "[Settings]" "AppDirectory=$E2E_HOME"
"$FIXTURES" "$E2E_HOME" three || e2e_fail "cannot write the test database"
: >"$TARNWICK_DIALOG_LOG"
e2e_start --faketime "$FAKE" "$CHECKER"
answer_login ""
e2e_answer_box 1 Return three_first
e2e_answer_box 2 Escape three_second
e2e_wait_exit "$E2E_PID" 10
[ "$(box_lines | wc -l)" -eq 2 ] || e2e_fail "after Cancel: $(box_lines)"
expect_box 2 "Second of three"
grep -qx "ANSWER${TAB}2" "$TARNWICK_DIALOG_LOG" || e2e_fail "the second box was not cancelled"
[ -z "$(e2e_setting Startup Login)" ] || e2e_fail "a cancelled prompt stored a login"
e2e_log "ok"
