#!/usr/bin/env bash
# A desktop whose tray is a status-notifier host on D-Bus (KDE Plasma, GNOME with the
# AppIndicator extension, many panels) and which has no X11 tray. Its panel comes up after the
# tray program, as at logon: the program waits for it instead of saying there is no taskbar,
# and registers its item. The tray shows the tip and the picture the program sets. The item
# publishes the program's menu for trays that draw it themselves (GNOME's extension offers no
# other), with its submenus, check marks and hidden entries, and its entries work; a tray that
# asks the program to open its menu gets the program's own; a left click (the item's
# activation) checks the messages, as a double-click does in an X11 tray; after Exit the item
# is gone.
source "$E2E_LIB"
E2E_WM_NO_TRAY=1
e2e_setup tray_sni
source "$(dirname "$0")/e2e_tray_common.sh"
SNI_HOST=$(dirname "$0")/sni_host.py
sni() { /usr/bin/python3 "$SNI_HOST" "$@"; }
ICON=""  # no icon window on this desktop: every window of the program is one it opened

# sni_items_wait COUNT [SECONDS]: waits until the watcher holds COUNT items; prints them.
sni_items_wait() {
    local end=$((SECONDS + ${2:-15})) items
    while [ $SECONDS -le $end ]; do
        items=$(sni items 2>/dev/null)
        if [ "$(grep -c . <<<"$items")" -eq "$1" ]; then
            [ -n "$items" ] && echo "$items"
            return 0
        fi
        sleep 0.2
    done
    e2e_fail "the watcher never held $1 items (it holds: ${items:-none})"
}

# sni_menu: what a tray does on a right click on the item; waits for the menu in MENU.
sni_menu() {
    sni call "$ITEM" ContextMenu 900 1010 || e2e_fail "ContextMenu failed"
    local end=$((SECONDS + 10))
    MENU=""
    while [ $SECONDS -le $end ] && [ -z "$MENU" ]; do
        MENU=$(tray_windows | tail -n1)
        sleep 0.2
    done
    [ -n "$MENU" ] || e2e_fail "ContextMenu opened no menu"
    e2e_wait_settled "$MENU"
}

e2e_session_bus
"$FIXTURES" "$E2E_HOME" one || e2e_fail "cannot write the test database"
export TARNWICK_TRAY_WAIT_SECONDS=15
e2e_start "$TRAY"
TRAY_PID=$E2E_PID
# The watcher comes up once the program has started without one and waits for it, the
# panel's host a second after that.
e2e_wait_idle "$TRAY_PID"
sni serve "$E2E_DIR/sni.log" --host-delay 1 &
E2E_SERVER_PIDS+=($!)
ITEM=$(sni_items_wait 1 15) || exit 1
e2e_log "item $ITEM"
[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "the program showed: $(e2e_dialog_log)"
[ -z "$(tray_windows)" ] || e2e_fail "a window of the tray program is on the screen"

sni show "$ITEM" "$E2E_ARTIFACTS/icon.png" >"$E2E_ARTIFACTS/item.txt" || e2e_fail "cannot read the item"
item() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$E2E_ARTIFACTS/item.txt"; }
[ "$(item ToolTipTitle)" = "Tarnwick 3.5" ] || e2e_fail "the tip is [$(item ToolTipTitle)]"
# Trays that list their items by title or id show the suite's name, not the program file's.
[ "$(item Title)" = Tarnwick ] || e2e_fail "the item's title is [$(item Title)]"
[ "$(item Id)" = Tarnwick ] || e2e_fail "the item's id is [$(item Id)]"
[ "$(item Status)" = Active ] || e2e_fail "the item's status is [$(item Status)]"
[ -n "$(item IconPixmaps)$(item IconName)" ] || e2e_fail "the item has no picture"
# The suite's picture covers most of its square; a blank or transparent one covers nothing.
visible=$(item IconVisiblePercent)
[ "${visible:-0}" -ge 50 ] || e2e_fail "only ${visible:-0}% of the picture is visible"

sni menu "$ITEM" >"$E2E_ARTIFACTS/menu.txt" || e2e_fail "no menu published"
expected="Exit|About|Help|-|Startup Options|  Load Tarnwick on Startup unchecked|  Check messages on Startup unchecked|  Use last login on message checking unchecked|About-Box Mode|  Boring unchecked|  Interesting checked|-|Apply New Login hidden disabled|Auto-Clock...|Print Messages. . .|-|Launch Editor|Check Messages"
published=$(sed -e 's/^\tseparator$/-/' -e 's/\t$//' -e 's/\t/ /' "$E2E_ARTIFACTS/menu.txt" | paste -sd'|')
[ "$published" = "$expected" ] || e2e_fail "the published menu: $published"
sni menu "$ITEM" "Check messages on Startup" || e2e_fail "the click on the entry failed"
check_on_startup() { [ "$(e2e_setting Startup CheckOnStartup)" = True ]; }
e2e_wait_until 5 "CheckOnStartup True" check_on_startup
sni menu "$ITEM" | grep -qxF "  Check messages on Startup${TAB}checked" ||
    e2e_fail "the published entry is not checked: $(sni menu "$ITEM")"

sni_menu
e2e_screenshot menu >/dev/null
choose Up Up Up Up Return  # "Auto-Clock..."
clock=$(e2e_wait_window '^Tarnwick Auto-Clock$') || exit 1
e2e_wait_ready "$clock"
e2e_screenshot auto-clock "$clock" >/dev/null
e2e_click "$clock" 208 20  # Exit
e2e_wait_no_window '^Tarnwick Auto-Clock$' 5

sni call "$ITEM" Activate 900 1010 || e2e_fail "Activate failed"
checker_login_then_cancel 1 checker-login

boxes=$(log_count '^BOX')
sni menu "$ITEM" Exit || e2e_fail "the click on Exit failed"
e2e_answer_box $((boxes + 1)) Return exit-question
e2e_wait_exit "$TRAY_PID" 10
sni_items_wait 0 5 || exit 1
grep -qxF "UNREGISTERED $ITEM" "$E2E_DIR/sni.log" || e2e_fail "the watcher log: $(cat "$E2E_DIR/sni.log")"
e2e_log "ok"
