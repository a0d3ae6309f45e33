#!/usr/bin/env bash
# The progress window while a large database is read at start and swept at exit: titled
# "Tarnwick", counting records, and not closed by the user's close request.
source "$E2E_LIB"
e2e_setup editor_progress
source "$(dirname "$0")/e2e_editor_common.sh"

# The count 32767 over as many blocks of zeros, every one an empty message, so the editor
# has the most records it can hold to count through.
printf '\xff\x7f' >"$E2E_HOME/Tarnwick.Rec"
truncate -s $((32768 * 8456)) "$E2E_HOME/Tarnwick.Rec"

e2e_start --faketime "2025-03-07 10:00:00" "$EDITOR"
editor=$E2E_PID
# Reading and sweeping 32767 records takes well under a second; the checks below need the
# progress window up for longer than that.
slow_down "$editor" &
p=$(e2e_wait_window '^Tarnwick$' 20) || exit 1
e2e_screenshot progress_opening "$p" >/dev/null
e2e_screenshot progress_screen >/dev/null
# Off the task bar, though the editor's own window is not on the screen yet.
xprop -id "$p" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    e2e_fail "the progress window is on the task bar: $(xprop -id "$p" _NET_WM_STATE)"
# Centred across, its lower edge (frame included) at the middle of the screen.
progress_placed() {
    local info frame x y width height
    info=$(xwininfo -id "$p")
    frame=($(xprop -id "$p" _NET_FRAME_EXTENTS | tr -dc '0-9 ,' | tr ',' ' '))
    x=$(($(awk '/Absolute upper-left X/ {print $4}' <<<"$info") - frame[0]))
    y=$(($(awk '/Absolute upper-left Y/ {print $4}' <<<"$info") - frame[2]))
    width=$(($(awk '/Width:/ {print $2}' <<<"$info") + frame[0] + frame[1]))
    height=$(($(awk '/Height:/ {print $2}' <<<"$info") + frame[2] + frame[3]))
    local root
    root=$(xwininfo -root)
    local dx=$((x + width / 2 - $(awk '/Width:/ {print $2}' <<<"$root") / 2))
    local dy=$((y + height - $(awk '/Height:/ {print $2}' <<<"$root") / 2))
    [ ${dx#-} -le 1 ] && [ ${dy#-} -le 1 ] ||
        { e2e_log "progress window at $x,$y size ${width}x$height"; return 1; }
}
# The window is placed again once the window manager has framed it, which a slowed program
# may do a moment after the window shows.
e2e_poll 5 progress_placed || {
    progress_placed
    e2e_fail "the progress window is not placed with its lower edge at the middle"
}
# The window manager's close request, as from the close box; judged once the slowed program
# has run long enough to act on it (20 ms of its own time).
e2e_focus "$p"
xdotool key alt+F4
e2e_wait_ran "$editor" 2
if xdotool search --onlyvisible --name '^Tarnwick - Editor$' >/dev/null; then
    e2e_log "reading ended before the close request could be judged"
else
    xdotool search --onlyvisible --name '^Tarnwick$' >/dev/null ||
        e2e_fail "the progress window was closed by the user"
fi

w=$(e2e_wait_window '^Tarnwick - Editor$' 60) || exit 1
e2e_wait_no_window '^Tarnwick$' 10
e2e_wait_settled "$w"
e2e_screenshot loaded "$w" >/dev/null
e2e_key "$w" alt+q
p=$(e2e_wait_window '^Tarnwick$' 20) || exit 1
e2e_screenshot progress_closing "$p" >/dev/null
e2e_wait_exit "$editor" 60
[ "$(record | head -n1)" = "count 32767" ] || e2e_fail "count after exit: $(record | head -n1)"
[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "boxes were shown: $(e2e_dialog_log)"
e2e_log "ok"
