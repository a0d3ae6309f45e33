#!/usr/bin/env bash
# A user writes a monthly reminder for Bob with a wildcard date and adds it with the Add
# button, writes a second one and adds it with Insert, and quits. Started again, the editor
# lists both and loads them from the list; the file holds them as every reader expects, and
# the checker shows Bob's reminder on the 7th of each month only.
source "$E2E_LIB"
e2e_setup editor_add_and_find
source "$(dirname "$0")/e2e_editor_common.sh"
FAKE="2025-03-07 10:00:00"

# The stored login lets the checker run without asking who is there.
mkdir -p "$XDG_CONFIG_HOME/Tarnwick"
printf '%s\n' "[Startup]" "AutoEnter=true" "Login=BOB" >"$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini"

start_editor "$FAKE"
[ "$(e2e_setting Settings AppDirectory)" = "$E2E_HOME" ] ||
    e2e_fail "AppDirectory is [$(e2e_setting Settings AppDirectory)]"
e2e_screenshot empty "$w" >/dev/null

# The addressees have the focus at start; Tab leads through the text to the dates.
e2e_type "$w" "bob"
e2e_key "$w" Tab
e2e_type "$w" "Staff meeting"
e2e_key "$w" Tab Tab
e2e_type "$w" "**07**"
e2e_key "$w" Tab
e2e_type "$w" "**07**"
e2e_screenshot typed "$w" >/dev/null
e2e_key "$w" alt+a
e2e_answer_box 1 Return added
expect_box 1 "Message successfully added to record"

# New, then Insert from the message text adds without the button.
e2e_key "$w" alt+n Tab
e2e_type "$w" "Water the plants"
e2e_key "$w" Insert
e2e_answer_box 2 Return
expect_box 2 "Message successfully added to record"
e2e_wait_settled "$w"
e2e_screenshot two_added "$w" >/dev/null

e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10

dump=$(record) || e2e_fail "the record file cannot be read"
e2e_log "record after the first run:"$'\n'"$dump"
[ "$(sed -n 1p <<<"$dump")" = "count 2" ] || e2e_fail "count: $(sed -n 1p <<<"$dump")"
# Body|ToWhom|StartDate|EndDate|StartTime|EndTime|SuspendCount|Checkmarks|TimeOfDay|DayOfWeek
[[ $(sed -n 2p <<<"$dump") =~ ^Staff\ meeting\|bob\|\*\*/07/\*\*\|\*\*/07/\*\*\|10:0[0-9]\ am\|10:0[0-9]\ am\|0\|00000\|10001000\|00000001$ ]] ||
    e2e_fail "message 1: $(sed -n 2p <<<"$dump")"
[[ $(sed -n 3p <<<"$dump") =~ ^Water\ the\ plants\|\|03/07/25\|03/07/25\|.*\|0\|00000\|10001000\|00000001$ ]] ||
    e2e_fail "message 2: $(sed -n 3p <<<"$dump")"

# Started again: PageDown takes the focus to the list, Down selects the first line, and the
# Delete key asks about message 1; answered No, nothing goes.
start_editor "$FAKE"
e2e_key "$w" Next Down
e2e_wait_settled "$w"
e2e_screenshot found "$w" >/dev/null
e2e_key "$w" Delete
e2e_answer_box 3 alt+n
expect_box 3 "Are you sure you want to delete message 1?"
e2e_key "$w" Down Delete
e2e_answer_box 4 alt+n
expect_box 4 "Are you sure you want to delete message 2?"
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
[ "$(record)" = "$dump" ] || e2e_fail "the second run changed the file:"$'\n'"$(record)"

# The checker reads the same file: Bob's reminder on the 7th of each month, the plants on
# March 7 only.
if [ -x "$E2E_HOME/Wardell.EXE" ]; then
    boxes=4
    for day in "2025-03-07 15:00:00" "2025-03-08 15:00:00" "2025-04-07 15:00:00"; do
        e2e_start --faketime "$day" Wardell.EXE
        checker=$E2E_PID
        case $day in
            2025-03-07*) shown=("Water the plants" "Staff meeting") ;;
            2025-03-08*) shown=() ;;
            *) shown=("Staff meeting") ;;
        esac
        for text in "${shown[@]}"; do
            boxes=$((boxes + 1))
            e2e_answer_box $boxes Return "checker_$boxes"
            grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "${boxes}p" | grep -qF "\\n$text\\n" ||
                e2e_fail "checker on $day, box $boxes: $(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "${boxes}p")"
        done
        e2e_wait_exit "$checker" 15
        [ "$(grep -c '^BOX' "$TARNWICK_DIALOG_LOG")" -eq $boxes ] ||
            e2e_fail "checker on $day showed more: $(e2e_dialog_log)"
    done
else
    e2e_fail "Wardell.EXE is not in the home directory; build it with the editor"
fi
e2e_log "ok"
