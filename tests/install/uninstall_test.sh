#!/usr/bin/env bash
# The per-account install in a scratch account that already holds other programs' files:
# run-suite.sh (from this build, nothing started) writes the home directory, the menu entries
# with the icon theme's files and the command's link; uninstall.sh then removes exactly that,
# keeps the messages and the settings, and with --purge leaves the account as it was found.
set -euo pipefail
: "${TARNWICK_SOURCE_DIR:?}" "${TARNWICK_BUILD_DIR:?}"
work=$(mktemp -d /tmp/tarnwick-uninstall.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/account
unset XDG_DATA_HOME XDG_CONFIG_HOME TARNWICK_HOME DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
home=$HOME/.local/share/tarnwick
apps=$HOME/.local/share/applications
config=$HOME/.config

# Others' files in the very folders the install writes to, and an autostart entry of another
# copy of the suite under the name this one's would take.
mkdir -p "$apps" "$HOME/.local/bin" "$HOME/.local/share/icons/hicolor/48x48/apps" "$config/autostart"
echo "[Desktop Entry]" >"$apps/other.desktop"
echo "#!/bin/sh" >"$HOME/.local/bin/other-tool"
echo "png" >"$HOME/.local/share/icons/hicolor/48x48/apps/other.png"
printf '%s\n' "[Desktop Entry]" "Exec=/opt/tarnwick/Perchet.exe" "Path=/opt/tarnwick" \
    >"$config/autostart/Tarnwick 3.5.desktop"

# Every path with its kind, mode, size, link target and content.
tree() {
    (cd "$HOME" && find . -mindepth 1 -printf '%p\t%y\t%m\t%s\t%l\n' | sort |
        while IFS=$'\t' read -r path kind mode size target; do
            sum=""
            [ "$kind" = f ] && sum=$(md5sum <"$path" | cut -d' ' -f1)
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$path" "$kind" "$mode" "$size" "$target" "$sum"
        done)
}
tree >"$work/before"

install_suite() {
    TARNWICK_SKIP_DEPS=1 TARNWICK_SKIP_BUILD=1 TARNWICK_NO_START=1 \
        "$TARNWICK_SOURCE_DIR/scripts/run-suite.sh" >"$work/install.out" 2>&1 ||
        fail "run-suite.sh: $(cat "$work/install.out")"
}
install_suite

# What the install wrote: the programs, the entries naming the icon, the icon in every size.
for program in Scribbet.EXE Wardell.EXE Perchet.exe Pressel.exe Lorvane.hlp tarnwick Structure/Skelder.016; do
    [ -x "$home/$program" ] || fail "$program was not installed"
done
for entry in tarnwick-editor tarnwick-check-messages tarnwick-tray; do
    grep -qx "Icon=tarnwick" "$apps/$entry.desktop" || fail "$entry: $(cat "$apps/$entry.desktop" 2>&1)"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$HOME/.local/share/icons/hicolor/${size}x${size}/apps/tarnwick.png
    [ "$(identify -format '%wx%h' "$png" 2>&1)" = "${size}x${size}" ] || fail "$png: $(identify "$png" 2>&1)"
done
svg=$HOME/.local/share/icons/hicolor/scalable/apps/tarnwick.svg
python3 -c '
import sys, xml.etree.ElementTree as et
root = et.parse(sys.argv[1]).getroot()
sys.exit(root.tag != "{http://www.w3.org/2000/svg}svg" or root.get("viewBox") != "0 0 64 64"
         or len(root.findall(".//{http://www.w3.org/2000/svg}path")) < 3)' "$svg" || fail "$svg is no picture of the icon"
[ "$(readlink "$HOME/.local/bin/tarnwick")" = "$home/tarnwick" ] || fail "the tarnwick link: $(ls -l "$HOME/.local/bin")"
"$HOME/.local/bin/tarnwick" --version >/dev/null || fail "the linked command does not run"

# The user's own: messages, settings, the tray's autostart entry for this copy, a printout,
# and a lock left by a program that ended.
printf 'messages' >"$home/Tarnwick.Rec"
mkdir -p "$config/Tarnwick"
printf '%s\n' "[Startup]" "Login=ANN" >"$config/Tarnwick/Tarnwick.ini"
mv "$config/autostart/Tarnwick 3.5.desktop" "$work/other-autostart"
printf '%s\n' "[Desktop Entry]" "Exec=\"$home/Perchet.exe\"" "Path=$home" \
    >"$config/autostart/Tarnwick 3.5.desktop"
printf 'pdf' >"$home/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"
printf '1\n' >"$home/.tarnwick-Scribbet.lock"

# Not while a program of the suite runs from there: nothing is removed then.
tree >"$work/installed"
QT_QPA_PLATFORM=offscreen "$home/Lorvane.hlp" >/dev/null 2>&1 &
viewer=$!
for _ in $(seq 1 100); do
    [ "$(readlink "/proc/$viewer/exe" 2>/dev/null)" = "$home/Lorvane.hlp" ] && break
    sleep 0.05
done
if "$TARNWICK_SOURCE_DIR/scripts/uninstall.sh" >"$work/refused.out" 2>&1; then
    kill "$viewer"
    fail "uninstalled under a running help viewer: $(cat "$work/refused.out")"
fi
kill "$viewer"
wait "$viewer" 2>/dev/null || true
grep -q "still running from $home: Lorvane.hlp" "$work/refused.out" || fail "refusal: $(cat "$work/refused.out")"
tree | diff "$work/installed" - || fail "the refused uninstall changed files"

"$TARNWICK_SOURCE_DIR/scripts/uninstall.sh" >"$work/uninstall.out" 2>&1 ||
    fail "uninstall.sh: $(cat "$work/uninstall.out")"
cat "$work/uninstall.out"
grep -qF "Kept $home/Tarnwick.Rec (your messages" "$work/uninstall.out" || fail "the messages were not named as kept"
grep -qF "Kept $config/Tarnwick (your settings" "$work/uninstall.out" || fail "the settings were not named as kept"
grep -qF "Removed $home/Scribbet.EXE" "$work/uninstall.out" || fail "the editor was not named as removed"
grep -qF "Removed $config/autostart/Tarnwick 3.5.desktop" "$work/uninstall.out" || fail "the autostart entry was not named"

# Left: what was there before, and the user's messages, settings and printout in their folders.
mv "$work/other-autostart" "$config/autostart/Tarnwick 3.5.desktop"
tree >"$work/after"
diff <(cut -f1 "$work/before") <(cut -f1 "$work/after") | grep '^[<>]' >"$work/changes" || true
expected=$(printf '%s\n' "> ./.config/Tarnwick" "> ./.config/Tarnwick/Tarnwick.ini" \
    "> ./.local/share/tarnwick" "> ./.local/share/tarnwick/.tarnwick-installed" \
    "> ./.local/share/tarnwick/Tarnwick messages 2026-12-21 10-00 copy 1.pdf" \
    "> ./.local/share/tarnwick/Tarnwick.Rec")
[ "$(cat "$work/changes")" = "$expected" ] || fail "after uninstall the account differs:
$(cat "$work/changes")"
diff <(grep -vF -e ./.config/Tarnwick -e ./.local/share/tarnwick "$work/after") "$work/before" ||
    fail "uninstall changed files that were there before"
[ "$(cat "$home/Tarnwick.Rec")" = messages ] || fail "the messages changed"

# Installed again over the kept messages, and uninstalled with --purge: the account is as it
# was found, the printout aside, which is the user's to keep.
install_suite
[ "$(cat "$home/Tarnwick.Rec")" = messages ] || fail "installing again touched the messages"
rm "$home/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"
"$TARNWICK_SOURCE_DIR/scripts/uninstall.sh" --purge >"$work/purge.out" 2>&1 ||
    fail "uninstall.sh --purge: $(cat "$work/purge.out")"
cat "$work/purge.out"
grep -qF "Kept $config/autostart/Tarnwick 3.5.desktop (it starts another copy)" "$work/purge.out" ||
    fail "the other copy's autostart entry was not named as kept"
tree >"$work/purged"
diff "$work/before" "$work/purged" || fail "after --purge the account is not as it was"

# Nothing to uninstall is said, and changes nothing.
if "$TARNWICK_SOURCE_DIR/scripts/uninstall.sh" >"$work/again.out" 2>&1; then
    fail "a second uninstall found something: $(cat "$work/again.out")"
fi
grep -q "no record of an install" "$work/again.out" || fail "second uninstall: $(cat "$work/again.out")"
tree | diff "$work/before" - || fail "a second uninstall changed the account"
echo ok
