#!/usr/bin/env bash
# Messages, Search for, Name: the user types a name, and the message addressed to it is
# selected in the list with the name selected inside the addressees.
source "$E2E_LIB"
e2e_setup editor_search
source "$(dirname "$0")/e2e_editor_common.sh"

write_messages <<'LINES'
Water the plants||03/07/25|03/07/25|10:00 am|10:00 am|0|00000|10001000|00000001
Staff meeting|jim, bob|03/07/25|03/07/25|10:00 am|10:00 am|0|00000|10001000|00000001
LINES

start_editor
e2e_key "$w" ctrl+n
e2e_wait_log '^INPUT'
grep -q "^INPUT${TAB}Tarnwick${TAB}Search for what name\. \. \.$" "$TARNWICK_DIALOG_LOG" ||
    e2e_fail "the search asked: $(grep '^INPUT' "$TARNWICK_DIALOG_LOG")"
input=$(e2e_wait_window '^Tarnwick$') || exit 1
e2e_wait_settled "$input"
e2e_type "$input" "Bob"
e2e_key "$input" Return
e2e_wait_log '^TYPED'
e2e_wait_settled "$w"
shot=$(e2e_screenshot found "$w") || exit 1
# The second line of the list and "bob" in the addressees show the selection's colour.
highlight() {
    convert "$shot" -crop "$1" +repage -fuzz 12% -fill black -opaque '#308cc6' \
        -fill white +opaque black -colorspace Gray -format '%[fx:1-mean]' info:
}
field=$(highlight 18x10+33+46)
line=$(highlight 170x10+10+160)
e2e_log "selection colour: addressees $field, list $line"
awk -v v="$field" 'BEGIN { exit !(v > 0.4) }' || e2e_fail "no name is selected in the addressees"
awk -v v="$line" 'BEGIN { exit !(v > 0.4) }' || e2e_fail "the message is not selected in the list"
[ -z "$(grep '^BOX' "$TARNWICK_DIALOG_LOG")" ] || e2e_fail "a box was shown"

e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
e2e_finish
