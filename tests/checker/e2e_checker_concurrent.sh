#!/usr/bin/env bash
# The checker and the editor on one file at once: while the checker waits at its first box,
# the editor deletes the message after it, moving the last message into its slot. Answered
# then, the checker does not write its old copy of the deleted message over the moved one:
# the file keeps the editor's version. And a message file that may only be read still shows
# its active messages, writing nothing and saying nothing of the suspension it cannot erase.
source "$E2E_LIB"
e2e_setup checker_concurrent
source "$(dirname "$0")/e2e_checker_common.sh"
FAKE="2025-03-07 15:05:00"
EDITOR=Scribbet.EXE
write_settings "[Settings]" "AppDirectory=$E2E_HOME" "[Startup]" "AutoEnter=true" "Login=BOB"
# answer_box_of PID KEY: answers the box of one of the programs up at once.
answer_box_of() {
    e2e_wait_until 15 "a box of program $1" box_of "$1"
    local box
    box=$(box_of "$1")
    e2e_wait_settled "$box"
    e2e_key "$box" "$2"
}
box_of() {
    xdotool search --onlyvisible --pid "$(pgrep -P "$1" | head -n1)" --name '^Tarnwick$' |
        tail -n1 | grep .
}
bodies() { "$FIXTURES" "$E2E_HOME" dump | cut -f3,4,5 | paste -sd';' -; }

"$FIXTURES" "$E2E_HOME" race || e2e_fail "cannot write the test database"
e2e_start --faketime "$FAKE" "$CHECKER"
checker=$E2E_PID
e2e_wait_log_count '^BOX' 1
expect_box 1 'Shown first'

e2e_start --faketime "$FAKE" "$EDITOR"
editor=$E2E_PID
w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
e2e_wait_ready "$w"
# Into the list, down to message 2, and Delete.
e2e_key "$w" Next Down Down Delete
e2e_wait_log_count '^BOX' 2
answer_box_of "$editor" alt+y
e2e_wait_log_count '^ANSWER' 1
expect_box 2 'Are you sure you want to delete message 2\?'
# The moved message keeps the deleted one's suspension count, as every delete does.
moved="Shown first${TAB}suspend=0${TAB}count=0;Moved by the editor${TAB}suspend=0${TAB}count=1"
[ "$(bodies)" = "$moved" ] || e2e_fail "after the delete the file holds [$(bodies)]"

# Back to the checker, whose copy still has the suspended message in slot 2.
answer_box_of "$checker" Return
e2e_wait_log_count '^ANSWER' 2
e2e_answer_box 3 Return
expect_box 3 'Moved by the editor'
e2e_wait_exit "$checker" 10
[ "$(bodies)" = "$moved" ] || e2e_fail "the checker wrote over the moved message: [$(bodies)]"
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
[ "$(bodies)" = "$moved" ] || e2e_fail "after the editor closed: [$(bodies)]"
e2e_log "the editor's version stands"

# A file that may only be read. The superuser may write any file, so as root the checker
# runs as a plain user, who can read the home directory and the settings but write neither.
"$FIXTURES" "$E2E_HOME" run || e2e_fail "cannot write the test database"
chmod 444 "$E2E_HOME/Tarnwick.Rec"
before=$(md5sum <"$E2E_HOME/Tarnwick.Rec")
: >"$TARNWICK_DIALOG_LOG"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$E2E_DIR"
    chmod 666 "$TARNWICK_DIALOG_LOG"
    plain_runtime=$E2E_DIR/plain-runtime
    mkdir -m 700 "$plain_runtime"
    chown 65534:65534 "$plain_runtime"
    session_runtime=$XDG_RUNTIME_DIR
    export XDG_RUNTIME_DIR=$plain_runtime
    e2e_start --faketime "$FAKE" /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups \
        -- "./$CHECKER"
    export XDG_RUNTIME_DIR=$session_runtime
else
    e2e_start --faketime "$FAKE" "$CHECKER"
fi
checker=$E2E_PID
for n in 1 2 3; do e2e_answer_box $n Return; done
e2e_wait_exit "$checker" 10
expect_box 1 'Water the plants'
expect_box 2 'Back up the laptop'
expect_box 3 'Message To: Bob, Alice'
[ "$(box_lines | wc -l)" -eq 3 ] || e2e_fail "boxes beyond the messages: $(box_lines)"
[ "$(md5sum <"$E2E_HOME/Tarnwick.Rec")" = "$before" ] || e2e_fail "the read-only file changed"
e2e_log "ok"
