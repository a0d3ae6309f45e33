#!/usr/bin/env bash
# A catalogue question and a two-line notice, shown by the real boxes on a real X server,
# answered from the keyboard the way a user answers them.
source "$E2E_LIB"
e2e_setup runner_box

e2e_start "$TARNWICK_BOX_PROBE" 8 3
box=$(e2e_wait_window '^Tarnwick$') || exit 1
e2e_wait_log $'^BOX\tTarnwick\t36\tDo you want to save the changes to message 3\\?$'
shot=$(e2e_screenshot question "$box")
# A box with text, an icon and two buttons is far from one flat colour.
colours=$(convert "$shot" -format '%k' info:)
[ "$colours" -gt 20 ] || e2e_fail "the question box looks empty ($colours colours)"
e2e_key "$box" alt+n
e2e_wait_exit "$E2E_PID" 10
[ "$(cat "$E2E_OUT")" = 7 ] || e2e_fail "No should answer 7, got '$(cat "$E2E_OUT")'"
grep -q $'^ANSWER\t7$' "$TARNWICK_DIALOG_LOG" || e2e_fail "the answer was not logged"

: > "$TARNWICK_DIALOG_LOG"
e2e_start "$TARNWICK_BOX_PROBE" 24 /nowhere/ding.wav
box=$(e2e_wait_window '^Tarnwick$') || exit 1
e2e_wait_log 'BOX.*does not exist\.\\nThe Windows default sound will be played\.$'
e2e_screenshot notice "$box" >/dev/null
e2e_key "$box" Return
e2e_wait_exit "$E2E_PID" 10
[ "$(cat "$E2E_OUT")" = 1 ] || e2e_fail "OK should answer 1, got '$(cat "$E2E_OUT")'"
# A program still running when the test ends, started at a moved time, leaves nothing behind:
# a semaphore its time wrapper left in /dev/shm would keep a later wrapper that is given the
# same process id from starting at all.
e2e_start --faketime "2025-03-07 10:00:00" "$TARNWICK_BOX_PROBE" 8 3
wrapper=$E2E_PID
e2e_wait_window '^Tarnwick$' >/dev/null || exit 1
semaphore=/dev/shm/sem.faketime_sem_$wrapper
[ -e "$semaphore" ] || e2e_fail "the time wrapper holds no semaphore at $semaphore"
e2e_finish
[ -e "$semaphore" ] && { echo "runner_box: $semaphore was left behind" >&2; exit 1; }
echo "runner_box: passed"
