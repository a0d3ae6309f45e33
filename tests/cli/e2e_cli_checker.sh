#!/usr/bin/env bash
# The days "tarnwick next" lists are the days the real checker shows a message: the checker
# runs under a fake clock on every day from a Friday to the second Monday after it, with
# Bob's login stored, and answers each box; the messages it showed each day must be the
# ones whose listed dates hold that day. The fixture has a Monday rule on the 1st to 10th,
# a weekday message suspended on its first day (the checker's write-back ends it), Bob's
# range over a month end, and a range that never comes.
source "$E2E_LIB"
e2e_setup cli_same_days_as_checker
FIRST=2025-03-28
LAST=2025-04-07
TAB=$'\t'

mkdir -p "$XDG_CONFIG_HOME/Tarnwick"
printf '%s\n' "[Settings]" "AppDirectory=$E2E_HOME" "[Startup]" "AutoEnter=True" "Login=BOB" \
    >"$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini"
"$CLI_FIXTURE_WRITER" "$E2E_HOME/Tarnwick.Rec" <<'JSON' || e2e_fail "cannot write the fixture"
{"messages": [
 {"Body": "Early Monday", "StartDate": "**/01/**", "EndDate": "**/10/**",
  "DayOfWeek": [0, 1, 0, 0, 0, 0, 0, 0]},
 {"Body": "Weekday, skipped today", "StartDate": "**/**/**", "EndDate": "**/**/**",
  "Checkmarks": [0, 0, 0, 1, 0], "SuspendCount": 2, "DayOfWeek": [0, 1, 1, 1, 1, 1, 0, 0]},
 {"Body": "Bob's month end", "ToWhom": "BOB", "StartDate": "03/30/**", "EndDate": "04/02/**",
  "DayOfWeek": [0, 0, 0, 0, 0, 0, 0, 1]},
 {"Body": "Never due", "StartDate": "**/25/**", "EndDate": "**/05/**",
  "DayOfWeek": [0, 0, 0, 0, 0, 0, 0, 1]}
]}
JSON

# From the copy of the home, found through the stored AppDirectory as the suite finds it.
next=$(cd / && "$E2E_HOME/tarnwick" next --from "$FIRST" --count 30) || e2e_fail "next failed"
printf '%s\n' "$next" >"$E2E_ARTIFACTS/next.txt"
grep -q "^4${TAB}${TAB}Never due${TAB}never$" <<<"$next" || e2e_fail "no \"never\": $next"

# expected DAY: the texts next lists for the day, sorted, one a line.
expected() {
    awk -F'\t' -v day="$1" 'index($4, day) { print $3 }' <<<"$next" | sort
}

# shown_on DAY: runs the checker on that day, answers every box, prints the texts shown.
shown_on() {
    : >"$TARNWICK_DIALOG_LOG"
    e2e_start --faketime "$1 10:00:00" Wardell.EXE
    local pid=$E2E_PID answered=0 end=$((SECONDS + 30))
    while e2e_running "$pid" && [ $SECONDS -le $end ]; do
        if [ "$(grep -c '^BOX' "$TARNWICK_DIALOG_LOG")" -gt "$answered" ]; then
            answered=$((answered + 1))
            e2e_answer_box "$answered" Return "$1-box$answered"
        fi
        sleep 0.1
    done
    e2e_wait_exit "$pid" 5
    # The box's text: first line (empty, or "Message To: ..."), then the message.
    grep '^BOX' "$TARNWICK_DIALOG_LOG" | cut -f4 | awk -F'\\\\n' '{ print $2 }' | sort
}

day=$FIRST
days_with_boxes=0
while [[ ! $day > $LAST ]]; do
    want=$(expected "$day")
    got=$(shown_on "$day") || exit 1
    e2e_log "$day: [${got//$'\n'/; }]"
    [ "$got" = "$want" ] || e2e_fail "on $day the checker showed [$got], next lists [$want]"
    [ -n "$got" ] && days_with_boxes=$((days_with_boxes + 1))
    day=$(date -d "$day + 1 day" +%F)
done
[ "$days_with_boxes" -ge 6 ] || e2e_fail "only $days_with_boxes days showed a box"
e2e_log "ok"
