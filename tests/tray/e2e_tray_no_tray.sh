#!/usr/bin/env bash
# A desktop without a tray: the tray program waits the bounded time (shortened here) for one
# to come up, then says there is no taskbar and ends, having put no icon anywhere.
source "$E2E_LIB"
E2E_WM_NO_TRAY=1
e2e_setup tray_no_tray
source "$(dirname "$0")/e2e_tray_common.sh"

export TARNWICK_TRAY_WAIT_SECONDS=3
started=$SECONDS
e2e_start "$TRAY"
e2e_wait_log_count '^BOX' 1 20
waited=$((SECONDS - started))
[ "$waited" -ge 3 ] || e2e_fail "message 22 came after ${waited}s, before the wait was over"
e2e_answer_box 1 Return no-taskbar
grep -q "^BOX${TAB}Tarnwick${TAB}48${TAB}There is currently no taskbar available$" "$TARNWICK_DIALOG_LOG" ||
    e2e_fail "the box was: $(e2e_dialog_log)"
e2e_wait_exit "$E2E_PID" 10
[ "$(log_count '^BOX')" -eq 1 ] || e2e_fail "more boxes: $(e2e_dialog_log)"
e2e_log "ok"
