#!/usr/bin/env bash
# Words that look like the toolkit's own options are a topic to look for: "-display :1"
# opens the viewer on this display, with the title it always has, looking for a topic of
# that name (there is none, so nothing is selected and the pane stays empty).
source "$E2E_LIB"
e2e_setup help_options

for words in "-display :1" "-qwindowtitle Hijacked" "-platform offscreen"; do
    # shellcheck disable=SC2086  # the caller passes the topic as separate words
    e2e_start "Lorvane.hlp" $words
    viewer=$E2E_PID
    win=$(e2e_wait_window '^Tarnwick 3\.5 Help$') || exit 1
    e2e_running "$viewer" || e2e_fail "the viewer ended on [$words]"
    xdotool search --name 'Hijacked' >/dev/null 2>&1 && e2e_fail "[$words] retitled the window"
    e2e_wait_settled "$win"
    e2e_screenshot "opened ${words%% *}" "$win" >/dev/null
    kill "$viewer"
    e2e_wait_exit "$viewer" 5
    e2e_log "[$words] opened the viewer as a topic"
done
e2e_finish
