#!/usr/bin/env bash
# A Wayland session (sway, a tiling compositor, without a screen) whose bar is a
# status-notifier host. Asked by the bar to open its menu (ContextMenu), the program has no
# window for the menu to hang from: the menu must float at its own size, not be tiled over the
# whole screen. sway does not run as root, so the session belongs to an account made for the
# test and removed after it.
source "$E2E_LIB"
command -v sway >/dev/null && command -v swaymsg >/dev/null || {
    echo "sway is not installed: skipped"
    exit 77
}
e2e_setup tray_wayland
SNI_HOST=$(cd "$(dirname "$0")" && pwd)/sni_host.py

ACCOUNT=tw-wayland-$$
useradd -M -d "$E2E_DIR/user" -s /bin/sh "$ACCOUNT" || e2e_fail "cannot make the account $ACCOUNT"
trap 'e2e_finish; userdel "$ACCOUNT" 2>/dev/null' EXIT
mkdir -p "$E2E_DIR/wayland"
chmod 700 "$E2E_DIR/wayland"
chown -R "$ACCOUNT" "$E2E_DIR"
chmod 711 "$E2E_DIR"

# The session, as the account: the compositor, a session bus, the bar's host and the tray
# program; the bar asks for the menu and the compositor's tree is kept in tree.json.
cat >"$E2E_DIR/session.sh" <<'SESSION'
set -u
cd "$E2E_DIR"
sni() { /usr/bin/python3 "$SNI_HOST" "$@"; }
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
    local end=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -le $end ] || return 1
        sleep 0.1
    done
}
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait' EXIT
printf 'output HEADLESS-1 resolution 1280x1024\n' >sway.conf
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c sway.conf >sway.log 2>&1 &
pids+=($!)
wait_for 15 compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" || { echo "sway did not start" >&2; exit 1; }
export SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
export WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -n1)")
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || exit 1
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$bus")
pids+=($(tail -n1 <<<"$bus"))
sni serve sni.log &
pids+=($!)
wait_for 10 grep -q READY sni.log || { echo "no watcher" >&2; exit 1; }
(cd "$E2E_HOME" && QT_QPA_PLATFORM=wayland exec ./Perchet.exe) >perchet.log 2>&1 &
pids+=($!)
wait_for 20 grep -q REGISTERED sni.log || { echo "no item registered" >&2; exit 1; }
item=$(sni items | head -n1)
swaymsg -t get_tree >tree-before.json
sni call "$item" ContextMenu 900 1010 || { echo "ContextMenu failed" >&2; exit 1; }
has_window() { swaymsg -t get_tree | grep -q '"app_id": *"Perchet"'; }
wait_for 10 has_window || { echo "ContextMenu opened no window" >&2; exit 1; }
# The window as the compositor has placed it: the tree alike in two looks in a row.
swaymsg -t get_tree >tree.json
tree_settled() {
    swaymsg -t get_tree >tree.next
    cmp -s tree.next tree.json && return 0
    mv tree.next tree.json
    return 1
}
wait_for 10 tree_settled || { echo "the compositor's tree kept changing" >&2; exit 1; }
SESSION
runuser -u "$ACCOUNT" -- env -i PATH=/usr/bin:/bin HOME="$E2E_DIR/user" USER="$ACCOUNT" \
    XDG_RUNTIME_DIR="$E2E_DIR/wayland" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
    TARNWICK_DIALOG_LOG="$TARNWICK_DIALOG_LOG" SDL_AUDIODRIVER=dummy LANG=C.UTF-8 \
    LC_ALL=C.UTF-8 E2E_DIR="$E2E_DIR" E2E_HOME="$E2E_HOME" SNI_HOST="$SNI_HOST" \
    timeout 90 bash "$E2E_DIR/session.sh" >"$E2E_ARTIFACTS/session.log" 2>&1 ||
    e2e_fail "the session: $(tail -n3 "$E2E_ARTIFACTS/session.log")"
cp "$E2E_DIR"/tree.json "$E2E_DIR"/*.log "$E2E_ARTIFACTS/" 2>/dev/null

# The program's windows in the compositor's tree: "kind width height" a line.
windows=$(/usr/bin/python3 - "$E2E_DIR/tree.json" <<'PY'
import json, sys
def walk(node, floating=False):
    if node.get("app_id") == "Perchet":
        print("floating" if floating else "tiled", node["rect"]["width"], node["rect"]["height"])
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(open(sys.argv[1])))
PY
)
e2e_log "the program's windows: $windows"
[ "$(grep -c . <<<"$windows")" = 1 ] || e2e_fail "not one window: $windows"
read -r kind width height <<<"$windows"
[ "$kind" = floating ] || e2e_fail "the menu is tiled over the screen: $windows"
[ "$width" -lt 400 ] && [ "$height" -lt 400 ] || e2e_fail "the menu is ${width}x$height"
e2e_log "ok"
