#!/usr/bin/env bash
# The animated about box as a user meets it: started from the home directory it fills the
# screen with teal and plays its cartoon in a box that stays on top, ending on the credits
# sign; a second copy leaves at once; a click on the backdrop in the middle of the second act
# ends it within a second, and with it the sound.
#
# The clock runs four times fast (faketime), so the cartoon's three acts take seconds; the
# acts count ticks, not time, and the test measures the ending in real time.
export SDL_AUDIODRIVER=disk
source "$E2E_LIB"
e2e_setup skelder

mkdir -p "$XDG_CONFIG_HOME/Tarnwick"
printf '[Settings]\nAppDirectory=%s\n' "$E2E_HOME" >"$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini"
[ -x "$E2E_HOME/Structure/Skelder.016" ] || e2e_fail "the home directory has no Structure/Skelder.016"

# start_box: the about box from the home directory, as the editor and the tray start it.
start_box() {
    export SDL_DISKAUDIOFILE=$E2E_DIR/$1.raw
    E2E_OUT=$E2E_ARTIFACTS/$1.log
    (cd "$E2E_HOME" && TARNWICK_WINDOW_STYLE=maximized exec faketime -f "+0 x4" \
        "$E2E_HOME/Structure/Skelder.016") >"$E2E_OUT" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=($E2E_PID)
}

# active_window: the window the window manager has given the focus, as xdotool numbers it.
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }')"; }

# pixel FILE X Y: the colour at a point of a screenshot, as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }

# geometry WINDOW: "x y width height".
geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        /^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 }
        END { print x, y, w, h }'
}

# shot NAME: the box alone, cut from a picture of the whole screen.
shot() {
    local full
    full=$(e2e_screenshot "$1-screen")
    convert "$full" -crop "300x240+$BOX_X+$BOX_Y" +repage "$E2E_ARTIFACTS/$1.png"
    echo "$E2E_ARTIFACTS/$1.png"
}

# --- the whole cartoon ---------------------------------------------------------------------
start_box cartoon
backdrop=$(e2e_wait_window '^Tarnwick 3\.5$') || exit 1
box=$(e2e_wait_window '^About Tarnwick$') || exit 1
placed() { [ "$(geometry "$backdrop")" = "0 0 1280 1024" ] && [ "$(geometry "$box")" = "490 392 300 240" ]; }
e2e_wait_until 5 "the backdrop and the box in place" placed
read -r bx by bw bh <<<"$(geometry "$backdrop")"
[ "$bx $by $bw $bh" = "0 0 1280 1024" ] || e2e_fail "the backdrop is at $bx,$by ${bw}x$bh, not the whole screen"
read -r BOX_X BOX_Y w h <<<"$(geometry "$box")"
[ "$BOX_X $BOX_Y $w $h" = "490 392 300 240" ] ||
    e2e_fail "the box is at $BOX_X,$BOX_Y ${w}x$h, not 300x240 in the middle"

# The cartoon is looked at at moments of its own time: there is nothing to wait for but the
# time, which the sleeps below give it. The pusher comes into the box once the logo is half
# way in.
sleep 0.4
first=$(shot first_act) || exit 1
screen=$E2E_ARTIFACTS/first_act-screen.png
[ "$(pixel "$screen" 20 20)" = "#008080" ] || e2e_fail "the backdrop is $(pixel "$screen" 20 20), not teal"
[ "$(pixel "$screen" 1260 1000)" = "#008080" ] || e2e_fail "the backdrop does not reach the corner"

# A click on the box gives it the focus, as a window list would: the backdrop still covers
# the whole screen, the window manager's task bar too.
xdotool mousemove --window "$box" 150 200 click 1
covered=""
for _ in $(seq 1 25); do
    sleep 0.2
    [ "$(active_window)" = "$backdrop" ] || continue
    covered=$(e2e_screenshot box-clicked)
    [ "$(pixel "$covered" 640 1015)" = "#008080" ] && break
done
[ -n "$covered" ] || e2e_fail "the backdrop never had the focus back after a click on the box"
[ "$(pixel "$covered" 640 1015)" = "#008080" ] || e2e_fail "the task bar shows over the backdrop"
[ "$(pixel "$covered" 5 1015)" = "#008080" ] || e2e_fail "the task bar shows over the backdrop"
xprop -id "$backdrop" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    e2e_fail "the backdrop is not full screen: $(xprop -id "$backdrop" _NET_WM_STATE)"

# A second copy while the first plays: it leaves without a window of its own.
(cd "$E2E_HOME" && exec ./Structure/Skelder.016) >"$E2E_ARTIFACTS/second.log" 2>&1 &
second=$!
E2E_PIDS+=($second)
e2e_wait_exit "$second" 3
[ "$(xdotool search --onlyvisible --name '^About Tarnwick$' | wc -l)" = 1 ] ||
    e2e_fail "the second copy showed a box"

# Another program raised over the box leaves it on top.
(cd "$E2E_HOME" && exec ./Lorvane.hlp) >"$E2E_ARTIFACTS/help.log" 2>&1 &
helper=$!
E2E_PIDS+=($helper)
help=$(e2e_wait_window '^Tarnwick 3\.5 Help$') || exit 1
xdotool windowactivate "$help" >/dev/null 2>&1 || xdotool windowraise "$help"
stacked() { xprop -root _NET_CLIENT_LIST_STACKING | grep -qi "$(printf '0x%x' "$help")"; }
e2e_wait_until 5 "the help window in the stacking order" stacked
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | cut -d'#' -f2)
help_at=$(tr ' ' '\n' <<<"$stacking" | grep -n . | grep -i "$(printf '0x%x' "$help")$" | cut -d: -f1)
box_at=$(tr ' ' '\n' <<<"$stacking" | grep -n . | grep -i "$(printf '0x%x' "$box")$" | cut -d: -f1)
e2e_screenshot raised >/dev/null
[ -n "$help_at" ] && [ -n "$box_at" ] || e2e_fail "cannot find the windows in the stacking order: $stacking"
[ "$box_at" -gt "$help_at" ] || e2e_fail "the help window was raised above the box"
kill "$helper"

sleep 2
second_act=$(shot second_act) || exit 1
sleep 1.5
shot saucer >/dev/null
# The last scene has run by now; the still picture stays until the click.
sleep 6
still=$(shot final_still) || exit 1
sleep 1
again=$(shot final_still_later) || exit 1
[ "$(compare -metric AE "$still" "$again" null: 2>&1)" = 0 ] || e2e_fail "the final picture still moves"
[ "$(pixel "$E2E_ARTIFACTS/final_still_later-screen.png" 640 1015)" = "#008080" ] ||
    e2e_fail "the task bar shows over the backdrop at the end"
for a in "$first" "$second_act"; do
    [ "$(compare -metric AE "$a" "$still" null: 2>&1)" != 0 ] || e2e_fail "$a shows the final picture already"
done
[ "$(compare -metric AE "$first" "$second_act" null: 2>&1)" != 0 ] || e2e_fail "nothing moved between the acts"
# The sign hangs in the lower part of the box, light blue with its red lines on it.
[ "$(pixel "$still" 20 120)" = "#C0E4FF" ] || e2e_fail "no sign on the final picture"
reds=$(convert "$still" -crop 265x145+16+80 +repage -fill black -fuzz 20% +opaque '#D01010' \
    -format '%[fx:int(mean*w*h*3+0.5)]' info:)
[ "${reds:-0}" -gt 200 ] || e2e_fail "the sign has no red text ($reds red pixels)"
e2e_running "$E2E_PID" || e2e_fail "the box ended by itself"
xdotool mousemove 30 30 click 1
e2e_wait_exit "$E2E_PID" 2

# --- a click in the middle of the second act -----------------------------------------------
start_box ending
box=$(e2e_wait_window '^About Tarnwick$') || exit 1
sleep 4.3
shot before_click >/dev/null
size_before=$(stat -c %s "$SDL_DISKAUDIOFILE")
clicked=$(date +%s%N)
xdotool mousemove 30 30 click 1
while e2e_running "$E2E_PID"; do
    [ $(( ($(date +%s%N) - clicked) / 1000000 )) -lt 1000 ] || e2e_fail "still running a second after the click"
    sleep 0.02
done
ended_ms=$(( ($(date +%s%N) - clicked) / 1000000 ))
e2e_log "ended ${ended_ms} ms after the click"
size_after=$(stat -c %s "$SDL_DISKAUDIOFILE")
# Nothing to wait for here: the program has ended, and half a second later its sound must
# not have gone on either (a player left behind would write on).
sleep 0.5
[ "$(stat -c %s "$SDL_DISKAUDIOFILE")" = "$size_after" ] || e2e_fail "sound went on after the end"
# What was heard in the last second before the click: the tune and the saucer's hum.
bytes_per_second=$((44100 * 4))
start=$(( size_before > bytes_per_second ? size_before - bytes_per_second : 0 ))
tail -c +"$((start + 1))" "$SDL_DISKAUDIOFILE" | head -c "$bytes_per_second" >"$E2E_DIR/last.raw"
stats=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_DIR/last.raw" -n remix 1 stat 2>&1)
peak=$(awk '/^Maximum amplitude/ { print $3 }' <<<"$stats")
e2e_log "peak before the click: $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || e2e_fail "nothing was heard before the click: $stats"
after=$((size_after - size_before))
[ "$after" -lt $((bytes_per_second / 2)) ] || e2e_fail "$after bytes of sound were written after the click"

# --- the picture before the program draws ------------------------------------------------
# The display server shows the box's first picture whenever the box comes on the screen before
# the program has drawn it: with the program stopped, a box mapped anew shows that picture
# (white, the logo not yet in), not what lay on the screen there before.
# drawn FILE: how many pixels of the logo's band of a picture of the box are not white.
drawn() {
    convert "$1" -crop 300x30+0+120 +repage -fuzz 10% -fill black +opaque white \
        -colorspace gray -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}
# At the clock's own pace, so that the program itself is the process stopped.
export SDL_DISKAUDIOFILE=$E2E_DIR/mapped.raw
(cd "$E2E_HOME" && exec ./Structure/Skelder.016) >"$E2E_ARTIFACTS/mapped.log" 2>&1 &
E2E_PID=$!
E2E_PIDS+=($E2E_PID)
box=$(e2e_wait_window '^About Tarnwick$') || exit 1
read -r BOX_X BOX_Y w h <<<"$(geometry "$box")"
logo_in() { moving=$(shot logo_in) && [ "$(drawn "$moving")" -gt 100 ]; }
e2e_poll 10 logo_in || e2e_fail "the logo is not in the box yet ($(drawn "$moving") pixels)"
kill -STOP "$E2E_PID"
xdotool windowunmap "$box"
xdotool windowmap "$box"
e2e_wait_settled "$box"
remapped=$(shot remapped) || exit 1
kill -CONT "$E2E_PID"
left=$(drawn "$remapped")
[ "${left:-1}" = 0 ] || e2e_fail "the box mapped anew shows $left pixels of what lay there before"
[ "$(pixel "$remapped" 150 60)" = "#FFFFFF" ] || e2e_fail "the box mapped anew is not white"
xdotool mousemove 30 30 click 1
e2e_wait_exit "$E2E_PID" 5

[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "the about box showed a message"
e2e_log "ok"
