#!/usr/bin/env bash
# Help opened on a topic the way the printing program's What's This? opens it: the topic is
# shown with its title in the find box, and clearing the find box clears the pane.
source "$E2E_LIB"
e2e_setup help_topic

# Share of dark pixels in an area of a window's screenshot: text leaves some, a blank pane
# leaves none.
ink() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -format '%[fx:1-mean]' info:
}
has_ink() { awk -v v="$1" 'BEGIN { exit !(v > 0.01) }'; }

# Areas inside the controls, clear of their borders and the pane's scroll bar (pixels from the
# window's top left corner).
PANE=220x190+330+50
FIND_BOX=220x16+22+36

e2e_start "Lorvane.hlp" paper saver, checkbox
win=$(e2e_wait_window '^Tarnwick 3\.5 Help$') || exit 1
e2e_wait_ready "$win"
shot=$(e2e_screenshot opened "$win") || exit 1
pane=$(ink "$shot" "$PANE")
find=$(ink "$shot" "$FIND_BOX")
e2e_log "opened: ink in pane $pane, in find box $find"
has_ink "$pane" || e2e_fail "the pane shows no text after opening on a topic"
has_ink "$find" || e2e_fail "the find box is empty after opening on a topic"

# Select the whole title and delete it: nothing is selected, the pane goes blank.
e2e_key "$win" ctrl+a BackSpace
e2e_wait_settled "$win"
shot=$(e2e_screenshot cleared "$win") || exit 1
pane=$(ink "$shot" "$PANE")
find=$(ink "$shot" "$FIND_BOX")
e2e_log "cleared: ink in pane $pane, in find box $find"
has_ink "$pane" && e2e_fail "the pane still shows text after the find box was cleared"
has_ink "$find" && e2e_fail "the find box still shows text after it was cleared"

e2e_type "$win" "change"
e2e_wait_settled "$win"
shot=$(e2e_screenshot typed "$win") || exit 1
pane=$(ink "$shot" "$PANE")
e2e_log "typed: ink in pane $pane"
has_ink "$pane" || e2e_fail "typing a title's beginning shows no text"

e2e_finish
