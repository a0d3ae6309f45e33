#!/usr/bin/env bash
# However the editor ends, the messages it reported as added are in the file: told to end
# with SIGTERM, SIGHUP or SIGINT it runs its normal shut-down (the expired message goes, the
# count is written); when its X server dies, the count it wrote with each Add covers both.
# A second editor on the same message file, started from another session, ends at once; and
# a file whose count is damaged is offered for recovery rather than shown as empty.
source "$E2E_LIB"
e2e_setup editor_ends
source "$(dirname "$0")/e2e_editor_common.sh"
FIXTURES=${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}
FAKE="2025-03-07 10:00:00"

# bodies: the messages the file holds, sorted, on one line.
bodies() { record | tail -n +2 | cut -d'|' -f1 | sort | paste -sd, -; }

# add_two: starts the editor on a file holding one expired message and adds two messages,
# each answered "successfully added". Leaves the editor's pid in $editor.
boxes=0
add_two() {
    "$FIXTURES" "$E2E_HOME" expired || e2e_fail "cannot write the fixture"
    local w text
    start_editor "$FAKE"
    editor=$(program_pid "$E2E_PID")
    for text in one two; do
        add_messages "$text"
        expect_box $boxes "Message successfully added to record"
    done
}

for signal in TERM HUP INT; do
    add_two
    kill -s "$signal" "$editor"
    e2e_wait_exit "$editor" 15
    [ "$(bodies)" = "one,two" ] || e2e_fail "after SIG$signal the file holds [$(bodies)]"
    e2e_log "SIG$signal: shut down with the sweep, both messages kept"
done

# The display goes away under the editor: no sweep without a screen, but nothing is lost.
add_two
kill "${E2E_SERVER_PIDS[@]}"
wait "${E2E_SERVER_PIDS[@]}" 2>/dev/null
E2E_SERVER_PIDS=()
e2e_wait_exit "$editor" 15
[ "$(bodies)" = "gone before,one,two" ] || e2e_fail "after the display died: [$(bodies)]"
e2e_log "display lost: every message still counted"
e2e_start_display

# A second editor from another login or display, with a runtime folder of its own.
"$FIXTURES" "$E2E_HOME" three || e2e_fail "cannot write the fixture"
e2e_start --faketime "$FAKE" "$EDITOR"
first=$(program_pid "$E2E_PID")
e2e_wait_window '^Tarnwick - Editor$' >/dev/null || exit 1
other_runtime=$E2E_DIR/other-runtime
mkdir -m 700 "$other_runtime"
session_runtime=$XDG_RUNTIME_DIR
export XDG_RUNTIME_DIR=$other_runtime
e2e_start --faketime "$FAKE" "$EDITOR"
second=$E2E_PID
export XDG_RUNTIME_DIR=$session_runtime
e2e_wait_exit "$second" 10
[ "$(xdotool search --onlyvisible --name '^Tarnwick - Editor$' | wc -l)" -eq 1 ] ||
    e2e_fail "two editors are up"
e2e_running "$first" || e2e_fail "the first editor ended"
kill -TERM "$first"
e2e_wait_exit "$first" 15
e2e_log "a second editor from another session ended at once"

# A damaged count: the box names the file and its blocks; Yes takes all three back.
"$FIXTURES" "$E2E_HOME" damaged || e2e_fail "cannot write the fixture"
e2e_start --faketime "$FAKE" "$EDITOR"
editor=$(program_pid "$E2E_PID")
e2e_answer_box $((boxes + 1)) alt+y damaged_count
boxes=$((boxes + 1))
text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "${boxes}p")
[[ $text == *"$E2E_HOME/Tarnwick.Rec is damaged"*"holds 3 whole message blocks."* ]] ||
    e2e_fail "the damaged-count box said [$text]"
w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
e2e_wait_ready "$w"
e2e_screenshot recovered "$w" >/dev/null
[ "$(record | head -n1)" = "count 3" ] || e2e_fail "recovered: $(record | head -n1)"
[ "$(bodies)" = "First of three,Second of three,Third of three" ] ||
    e2e_fail "recovered [$(bodies)]"
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 15
e2e_log "ok"
