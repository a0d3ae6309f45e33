#!/usr/bin/env bash
# The install's menu entries: written for the three programs into the applications folder,
# valid for the desktop, starting each program from a home directory whose path holds
# blanks and shell characters; written anew by a second install, and nothing else touched.
set -euo pipefail
: "${DESKTOP_FILES:?}" "${TARNWICK_BUILD_HOME:?}"
work=$(mktemp -d /tmp/tarnwick-menu.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

home="$work/my \"home\" \$x"
cp -a "$TARNWICK_BUILD_HOME" "$home"
echo "messages" >"$home/Tarnwick.Rec"
apps=$work/applications
mkdir -p "$apps"
echo "someone else's" >"$apps/other.desktop"

"$DESKTOP_FILES" menu "$home" "$apps"
declare -A names=([tarnwick-editor]="Tarnwick Editor" [tarnwick-check-messages]="Tarnwick Check Messages"
                  [tarnwick-tray]="Tarnwick Tray")
declare -A programs=([tarnwick-editor]=Scribbet.EXE [tarnwick-check-messages]=Wardell.EXE
                     [tarnwick-tray]=Perchet.exe)
# The class Qt gives each program's windows (the shared install's test reads it off them).
declare -A classes=([tarnwick-editor]=Scribbet.EXE [tarnwick-check-messages]="Tarnwick - Active Messages"
                    [tarnwick-tray]=Perchet.exe)
quoted_home=$work/'my \\"home\\" \\$x'
for id in "${!names[@]}"; do
    f=$apps/$id.desktop
    [ -f "$f" ] || fail "no $f"
    out=$(desktop-file-validate "$f" 2>&1) || fail "$f is not valid: $out"
    grep -qx "Name=${names[$id]}" "$f" || fail "$f: $(cat "$f")"
    grep -qxF "Exec=\"$quoted_home/${programs[$id]}\"" "$f" || fail "$f Exec: $(grep ^Exec "$f")"
    grep -qxF "Path=$home" "$f" || fail "$f Path: $(grep ^Path "$f")"
    # By name, so that the icon theme picks the size the menu draws.
    grep -qxF "Icon=tarnwick" "$f" || fail "$f Icon: $(grep ^Icon "$f")"
    grep -qxF "StartupWMClass=${classes[$id]}" "$f" || fail "$f StartupWMClass: $(grep ^StartupWMClass "$f")"
done
[ "$(ls "$apps" | wc -l)" -eq 4 ] || fail "unexpected files: $(ls "$apps")"

# Installing again replaces the entries and leaves the messages and other entries alone.
echo junk >"$apps/tarnwick-tray.desktop"
"$DESKTOP_FILES" menu "$home" "$apps"
grep -qx "Name=Tarnwick Tray" "$apps/tarnwick-tray.desktop" || fail "not replaced"
[ "$(cat "$home/Tarnwick.Rec")" = messages ] || fail "the messages were touched"
[ "$(cat "$apps/other.desktop")" = "someone else's" ] || fail "another entry was touched"

# A program that is not installed is reported, and the others are still written.
rm "$home/Scribbet.EXE" "$apps"/tarnwick-*.desktop
if "$DESKTOP_FILES" menu "$home" "$apps" 2>"$work/err"; then fail "a missing editor went unreported"; fi
grep -q "Scribbet.EXE is not installed" "$work/err" || fail "report: $(cat "$work/err")"
[ -f "$apps/tarnwick-tray.desktop" ] || fail "the tray entry was not written"
[ ! -f "$apps/tarnwick-editor.desktop" ] || fail "an entry for a missing editor"
echo ok
