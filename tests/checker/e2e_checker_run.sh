#!/usr/bin/env bash
# A user's check as the tray program starts it: an empty database ends without a word; then
# on a real database the login prompt takes "bob", the general messages come in file order,
# then Bob's; the suspension whose range is over is erased in the file and not shown; the
# login is stored in upper case; a second copy started meanwhile ends at once, while another
# login's check runs.
source "$E2E_LIB"
e2e_setup checker_run
source "$(dirname "$0")/e2e_checker_common.sh"
FAKE="2025-03-07 15:05:00"

write_settings "[Settings]" "AppDirectory=$E2E_HOME"

# No database file: it is created empty, and the run ends with nothing shown.
e2e_start --faketime "$FAKE" "$CHECKER"
e2e_wait_exit "$E2E_PID" 10
[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "an empty database showed: $(e2e_dialog_log)"
[ -f "$E2E_HOME/Tarnwick.Rec" ] || e2e_fail "the empty database was not created"

"$FIXTURES" "$E2E_HOME" run || e2e_fail "cannot write the test database"
before=$("$FIXTURES" "$E2E_HOME" dump)

e2e_start --faketime "$FAKE" "$CHECKER"
first=$E2E_PID
e2e_wait_log_count '^INPUT' 1
e2e_start "$CHECKER"
e2e_wait_exit "$E2E_PID" 5
e2e_running "$first" || e2e_fail "the first checker ended when the second started"

# Another login's check (its own runtime folder) is not kept out by a box left waiting: it
# comes to its own login prompt.
other_runtime=$(mktemp -d "$E2E_ARTIFACTS/runtime.XXXXXX")
chmod 700 "$other_runtime"
XDG_RUNTIME_DIR=$other_runtime e2e_start "$CHECKER"
other=$E2E_PID
e2e_wait_log_count '^INPUT' 2
e2e_running "$other" || e2e_fail "another login's checker ended while the first one waited"
kill "$other"
e2e_wait_exit "$other" 5

answer_login bob
for n in 1 2 3; do e2e_answer_box $n Return "box$n"; done
e2e_wait_exit "$first" 10

log=$(e2e_dialog_log)
[[ $(grep '^INPUT' <<<"$log" | sort -u) == "INPUT${TAB}Tarnwick${TAB}Enter your name for your personalized messages.\\nThis is not case sensitive." ]] ||
    e2e_fail "login prompts: $(grep '^INPUT' <<<"$log")"
[ "$(box_lines | wc -l)" -eq 3 ] || e2e_fail "expected 3 boxes, got: $(box_lines)"
expect_box 1 "^BOX${TAB}Tarnwick${TAB}17${TAB}\\\\nWater the plants\\\\n\\\\nAt 09:30 AM\\\\n$NOW_LINE"
expect_box 2 "^BOX${TAB}Tarnwick${TAB}17${TAB}\\\\nBack up the laptop\\\\n\\\\nDuring the afternoon\\\\n$NOW_LINE"
expect_box 3 "^BOX${TAB}Tarnwick${TAB}17${TAB}Message To: Bob, Alice\\\\nStaff meeting in room 4\\\\n\\\\nAt 09:30 AM\\\\n$NOW_LINE"

[ "$(e2e_setting Startup Login)" = "BOB" ] || e2e_fail "Login is [$(e2e_setting Startup Login)]"

# Only the suspended message changed in the file, and only its suspension.
after=$("$FIXTURES" "$E2E_HOME" dump)
expected=$(sed '3s/suspend=1\tcount=1/suspend=0\tcount=0/' <<<"$before")
[ "$after" = "$expected" ] || e2e_fail "database after the run:
$after
expected:
$expected"
grep -q 'suspend=1' <<<"$before" || e2e_fail "the fixture held no suspended message"
e2e_log "ok"
