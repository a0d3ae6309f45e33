#!/usr/bin/env bash
# The plain About window from the tray's menu under a window manager, at scale 1 and 2: its
# light-blue panel keeps the margin of its left side below it and on its right at either
# scale, whatever room the window manager's frame takes; a click closes it.
source "$E2E_LIB"
e2e_setup tray_about
source "$(dirname "$0")/e2e_tray_common.sh"
write_settings '[Settings]' 'AboutMode=False'

# margins FILE: the light-blue panel's margins in a picture of the window: "left right bottom".
margins() {
    convert "$1" -fuzz 3% -fill black +opaque '#C0E4FF' -fill white -opaque '#C0E4FF' \
        -trim -format '%X %Y %w %h %W %H' info: | tr -d '+' | awk '{
            print $1, $5 - $1 - $3, $6 - $2 - $4 }'
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    e2e_start "$TRAY"
    TRAY_PID=$E2E_PID
    ICON=$(tray_icon) || exit 1
    open_menu
    choose Down Down Return  # "About"
    about=$(e2e_wait_window '^About Tarnwick$') || exit 1
    e2e_wait_settled "$about"
    shot=$(e2e_screenshot "about-x$scale" "$about")
    read -r left right bottom <<<"$(margins "$shot")"
    e2e_log "scale $scale: the panel's margins left $left, right $right, bottom $bottom"
    want=$((16 * scale))
    [ "$left" = "$want" ] || e2e_fail "at scale $scale the panel's left margin is $left"
    [ "$bottom" = "$want" ] || e2e_fail "at scale $scale the panel's bottom margin is $bottom, not $want"
    [ "$right" = "$want" ] || e2e_fail "at scale $scale the panel's right margin is $right, not $want"
    e2e_click "$about" 20 20
    e2e_wait_no_window '^About Tarnwick$' 5
    kill "$TRAY_PID"
    e2e_wait_exit "$TRAY_PID" 10
done
e2e_log "ok"
