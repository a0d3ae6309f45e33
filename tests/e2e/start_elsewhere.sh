#!/usr/bin/env bash
# A program started from another folder (a terminal elsewhere, a launcher without a working
# folder) still works in the suite's home directory: no stray message file where it was
# started, and the home directory recorded as such.
source "$E2E_LIB"
e2e_setup start_elsewhere

elsewhere=$E2E_DIR/elsewhere
mkdir -p "$elsewhere"
(cd "$elsewhere" && exec "$E2E_HOME/Scribbet.EXE") >"$E2E_ARTIFACTS/editor.log" 2>&1 &
E2E_PIDS+=($!)
w=$(e2e_wait_window '^Tarnwick - Editor$' 20) || exit 1
e2e_screenshot editor "$w" >/dev/null

[ -e "$elsewhere/Tarnwick.Rec" ] && e2e_fail "a message file was made where the editor was started"
[ -f "$E2E_HOME/Tarnwick.Rec" ] || e2e_fail "the editor did not open the home directory's message file"
[ "$(e2e_setting Settings AppDirectory)" = "$E2E_HOME" ] ||
    e2e_fail "AppDirectory is '$(e2e_setting Settings AppDirectory)', not the home directory"
echo "start_elsewhere: passed"
