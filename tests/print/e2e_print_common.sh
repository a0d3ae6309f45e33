# Helpers shared by the printing program's end-to-end scripts; sourced after "$E2E_LIB".

PRINTER_PROGRAM=Pressel.exe
FIXTURES=${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}
FAKE="2026-12-21 10:00:00"
TAB=$'\t'

# The form's controls, in pixels from the top left of the window's client area (below the
# title bar); the menu bar takes the first row.
menu_bar=20
point_of() {  # point_of LEFT_TWIPS TOP_TWIPS: a spot just inside a control's caption
    echo "$(($1 / 15 + 8)) $(($2 / 15 + 8 + menu_bar))"
}

# open_form: starts the printing program on the fixture database and waits for its form.
open_form() {
    "$FIXTURES" "$E2E_HOME" run || e2e_fail "cannot write the test database"
    e2e_start --faketime "$FAKE" "$PRINTER_PROGRAM"
    FORM=$(e2e_wait_window '^Tarnwick - Print$') || exit 1
    e2e_wait_ready "$FORM"
}

# print_long_with_paper_saver: starts the printing program on 70 general messages (pages
# enough for Paper Saver to matter), chooses General Messages, Both Types and Paper Saver, and
# presses Print.
print_long_with_paper_saver() {
    "${PRINT_FIXTURE_WRITER:?}" "$E2E_HOME" 70 || e2e_fail "cannot write the long database"
    : >"$TARNWICK_DIALOG_LOG"
    e2e_start --faketime "$FAKE" "$PRINTER_PROGRAM"
    FORM=$(e2e_wait_window '^Tarnwick - Print$') || exit 1
    e2e_wait_ready "$FORM"
    e2e_click "$FORM" $(point_of 240 960)   # General Messages
    e2e_click "$FORM" $(point_of 240 2040)  # Both Types
    e2e_click "$FORM" $(point_of 240 4200)  # Paper Saver
    e2e_key "$FORM" Return
}

# choose_all_both_copies N: checks All Messages and Both Types and types N copies.
choose_all_both_copies() {
    e2e_click "$FORM" $(point_of 240 600)    # All Messages
    e2e_click "$FORM" $(point_of 240 2040)   # Both Types
    e2e_click "$FORM" $(point_of 2280 3450)  # the copies box
    xdotool key --delay 60 ctrl+a BackSpace
    xdotool type --delay 60 "$1"
    e2e_wait_settled "$FORM"
    e2e_screenshot form "$FORM" >/dev/null
}

# expect_printout TEXT COPY: the text of one copy reads, in order, the title, the general
# banner, the numbered messages with their time texts and the name banners.
expect_printout() {
    local text=$1 first=$2 n=$2
    # The scripts run the program in the C locale, whose own short date spells the month.
    local expected=("Tarnwick / Active and Inactive messages on 12/21/26"
        "-------------------- General Messages --------------------")
    local general=("Water the plants" "Renew the parking permit" "Not due yet" "Back up the laptop")
    local g
    for g in "${general[@]}"; do expected+=("$n.) $g"); n=$((n + 1)); done
    expected+=("During the afternoon"
        "-------------------- JOE --------------------" "$n.) Call the dentist")
    n=$((n + 1))
    expected+=("-------------------- BOB --------------------" "$n.) Staff meeting in room 4")
    n=$((n + 1))
    expected+=("-------------------- ALICE --------------------" "$n.) Staff meeting in room 4"
        "At 09:30 AM")
    local rest=$text item
    for item in "${expected[@]}"; do
        [[ $rest == *"$item"* ]] || e2e_fail "copy from $first lacks, in order, [$item]:
$text"
        rest=${rest#*"$item"}
    done
    [ "$(grep -c 'At 09:30 AM' <<<"$text")" -eq 6 ] || e2e_fail "time texts missing:
$text"
}
