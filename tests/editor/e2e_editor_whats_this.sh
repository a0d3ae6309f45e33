#!/usr/bin/env bash
# A user right-clicks "Delete On Expire", chooses "What's This?" from the pop-up, and the help
# viewer opens on that check box's topic, its title in the find box and its text shown.
source "$E2E_LIB"
e2e_setup editor_whats_this
source "$(dirname "$0")/e2e_editor_common.sh"

start_editor
# "Delete On Expire" below the date and time frame, under the menu bar.
e2e_focus "$w"
editor_windows() { xdotool search --onlyvisible --pid "$(xdotool getwindowpid "$w")" 2>/dev/null; }
before=$(editor_windows | wc -l)
xdotool mousemove --window "$w" 230 186 click 3
popup_shown() { [ "$(editor_windows | wc -l)" -gt "$before" ]; }
e2e_wait_until 5 "the pop-up menu" popup_shown
e2e_wait_settled "$(editor_windows | tail -n1)"
e2e_screenshot popup >/dev/null
xdotool key Down Return

help=$(e2e_wait_window '^Tarnwick 3\.5 Help$') || exit 1
e2e_wait_ready "$help"
shot=$(e2e_screenshot help "$help") || exit 1
pid=$(xdotool getwindowpid "$help")
args=$(tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +2)
[ "$args" = "delete on expire, checkbox" ] || e2e_fail "the viewer was started with [$args]"
# The topic is shown: its title in the find box, text in the pane.
ink() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -format '%[fx:1-mean]' info:
}
awk -v v="$(ink "$shot" 220x16+22+36)" 'BEGIN { exit !(v > 0.01) }' ||
    e2e_fail "the find box of the viewer is empty"
awk -v v="$(ink "$shot" 220x190+330+50)" 'BEGIN { exit !(v > 0.01) }' ||
    e2e_fail "the viewer shows no topic text"
# The viewer holds the clock of faketime's editor; closed, the editor can end.
e2e_key "$help" alt+F4
e2e_wait_no_window '^Tarnwick 3\.5 Help$'
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
e2e_finish
