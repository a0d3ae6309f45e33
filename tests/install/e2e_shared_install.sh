#!/usr/bin/env bash
# The package installed for every account of the machine, used by real accounts at one
# display: Ann's editor adds a general message and one for Bob; Bob's checker shows both,
# general first, Ann's only the general one; Bob's editor lists Ann's messages and its own
# Add reaches Ann's next check; two editors of two accounts are one too many; an account
# outside the group tarnwick is told which file it may not use and why, and the file stays
# as it was. Removing the package keeps the messages, purging removes them.
#
# Needs root: it makes accounts and installs the package, and undoes both when it ends. It
# leaves alone a machine where a tarnwick package or its messages are already there.
: "${TARNWICK_PACKAGE_DIR:?}" "${EDITOR_RECORD_DUMP:?}" "${EDITOR_RECORD_WRITE:?}"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package and making accounts needs root" >&2
    exit 77
fi
source "$E2E_LIB"

SYSTEM_HOME=/usr/lib/tarnwick
SHARED=/var/lib/tarnwick
RECORD=$SHARED/Tarnwick.Rec
ACCOUNTS=(ann bob eve)  # eve stays outside the group
TAB=$'\t'

fail_early() { echo "FAIL: $*" >&2; exit 1; }
shopt -s nullglob
debs=("$TARNWICK_PACKAGE_DIR"/tarnwick_3.5-*_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail_early "expected one package in $TARNWICK_PACKAGE_DIR: ${debs[*]}"
deb=${debs[0]}

# One such test on the machine at a time, whichever build tree runs it. The lock is held by
# flock around a second run of this script, so no program the test starts inherits it. Its
# empty file stays in /run/lock: removed while another run waits on it, a third run would
# make a new one and get past.
LOCK=/run/lock/tarnwick-shared-install-test.lock
if [ -z "${TARNWICK_SHARED_INSTALL_LOCKED:-}" ]; then
    TARNWICK_SHARED_INSTALL_LOCKED=1 flock -E 75 -w 300 -o "$LOCK" bash "$0" "$@"
    status=$?
    [ $status -eq 75 ] && fail_early "another shared-install test held the machine for 300 s"
    exit $status
fi
status=$(dpkg-query -W -f='${db:Status-Abbrev}' tarnwick 2>/dev/null)
case $status in
    "" | un*) ;;
    *) fail_early "a tarnwick package is on this machine ($status); it is left alone, and this test, which installs and purges its own, does not run" ;;
esac
[ -e "$SHARED" ] && fail_early "$SHARED is already there and may hold someone's messages; this test does not run"
for who in "${ACCOUNTS[@]}"; do
    getent passwd "tw-$who" >/dev/null && fail_early "the account tw-$who already exists; this test does not run"
done
had_group=0
getent group tarnwick >/dev/null && had_group=1

made_accounts=()
installed=0
# accounts_idle: no program of the test's accounts runs.
accounts_idle() {
    local who
    for who in "${made_accounts[@]}"; do
        pgrep -u "tw-$who" >/dev/null && return 1
    done
    return 0
}
shared_cleanup() {
    local p who
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    # Whatever the accounts' programs started on their own (a checker from an editor).
    for who in "${made_accounts[@]}"; do
        for p in $(pgrep -u "tw-$who"); do kill "$p" 2>/dev/null; done
    done
    # A moment for them to end on their own; what is left then is killed.
    e2e_poll 5 accounts_idle
    for who in "${made_accounts[@]}"; do
        for p in $(pgrep -u "tw-$who"); do kill -KILL "$p" 2>/dev/null; done
    done
    if [ $installed = 1 ]; then
        apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tarnwick >/dev/null 2>&1 ||
            echo "WARNING: the tarnwick package could not be purged" >&2
    fi
    for who in "${made_accounts[@]}"; do userdel -r "tw-$who" >/dev/null 2>&1; done
    [ $had_group = 0 ] && getent group tarnwick >/dev/null && groupdel tarnwick
    if [ -n "${ACCOUNT_DIR:-}" ]; then
        for who in "${made_accounts[@]}"; do
            cp -f "$ACCOUNT_DIR/$who/dialogs.log" "$E2E_ARTIFACTS/$who-dialogs.log" 2>/dev/null
        done
        rm -rf "$ACCOUNT_DIR"
    fi
}

e2e_setup shared_install
trap 'shared_cleanup; e2e_finish' EXIT
# The tray's icon and menu, and the printing form's controls, found as their own tests find them.
source "$(dirname "$0")/../tray/e2e_tray_common.sh"
source "$(dirname "$0")/../print/e2e_print_common.sh"

# ---- the package ----
installed=1
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" \
    >"$E2E_ARTIFACTS/apt-install.log" 2>&1 || e2e_fail "the package did not install: $(tail -n 20 "$E2E_ARTIFACTS/apt-install.log")"
[ "$(stat -c '%U:%G %a' "$SHARED")" = "root:tarnwick 2770" ] || e2e_fail "$SHARED: $(stat -c '%U:%G %a' "$SHARED")"
[ "$(stat -c '%U:%G %a %s' "$RECORD")" = "root:tarnwick 660 0" ] || e2e_fail "$RECORD: $(stat -c '%U:%G %a %s' "$RECORD")"
[ "$(readlink "$SYSTEM_HOME/Tarnwick.Rec")" = "$RECORD" ] || e2e_fail "the home's message file: $(ls -l "$SYSTEM_HOME")"
for entry in tarnwick-editor tarnwick-check-messages tarnwick-tray; do
    f=/usr/share/applications/$entry.desktop
    out=$(desktop-file-validate "$f" 2>&1) || e2e_fail "$f: $out"
    grep -qx "Path=$SYSTEM_HOME" "$f" && grep -qx "Icon=tarnwick" "$f" || e2e_fail "$f: $(cat "$f")"
done
[ -f /usr/share/icons/hicolor/48x48/apps/tarnwick.png ] || e2e_fail "no icon in the icon theme"

# ---- the accounts ----
ACCOUNT_DIR=$(mktemp -d /tmp/tarnwick-accounts.XXXXXX)
chmod 755 "$ACCOUNT_DIR"
for who in "${ACCOUNTS[@]}"; do
    useradd -m -s /bin/sh "tw-$who" || e2e_fail "cannot make the account tw-$who"
    made_accounts+=("$who")
    install -d -o "tw-$who" -m 700 "$ACCOUNT_DIR/$who" "$ACCOUNT_DIR/$who/runtime"
    install -d -o "tw-$who" -m 700 "/home/tw-$who/.config" "/home/tw-$who/.config/Tarnwick"
    # The login each checker takes without asking.
    printf '%s\n' "[Startup]" "AutoEnter=true" "Login=${who^^}" >"/home/tw-$who/.config/Tarnwick/Tarnwick.ini"
    chown "tw-$who" "/home/tw-$who/.config/Tarnwick/Tarnwick.ini"
done
usermod -a -G tarnwick tw-ann && usermod -a -G tarnwick tw-bob || e2e_fail "cannot add the members"

# as WHO: the dialog log read from now on is that account's.
as() { export TARNWICK_DIALOG_LOG=$ACCOUNT_DIR/$1/dialogs.log; }
# run_as WHO PROGRAM [ARGS]: a program (of the installed home unless a whole path) started by
# the account the way its menu entry starts it, in the home, with nothing of this script's
# environment but the display (and the print server, when CUPS_SERVER names one); a umask
# that keeps everything private shows any file the suite makes without its own mode.
run_as() {
    local who=$1 program=$2 path=$2; shift 2
    [[ $program == /* ]] || path=$SYSTEM_HOME/$program
    E2E_OUT=$E2E_ARTIFACTS/$who-$(basename "$program").$RANDOM.log
    (cd "$SYSTEM_HOME" && umask 077 && exec runuser -u "tw-$who" -- env -i \
        HOME="/home/tw-$who" USER="tw-$who" LOGNAME="tw-$who" PATH=/usr/bin:/bin \
        DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$ACCOUNT_DIR/$who/runtime" \
        TARNWICK_DIALOG_LOG="$ACCOUNT_DIR/$who/dialogs.log" QT_QPA_PLATFORM=xcb \
        SDL_AUDIODRIVER=dummy LANG=C.UTF-8 LC_ALL=C.UTF-8 ${CUPS_SERVER:+CUPS_SERVER="$CUPS_SERVER"} \
        "$path" "$@") \
        >"$E2E_OUT" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=($E2E_PID)
    e2e_log "tw-$who started $program (pid $E2E_PID)"
}
setting_of() {
    awk -v sec="[$2]" -v key="$3" '
        /^\[/ { in_sec = ($0 == sec); next }
        in_sec { i = index($0, "="); if (i && substr($0, 1, i - 1) == key) { print substr($0, i + 1); exit } }
    ' "/home/tw-$1/.config/Tarnwick/Tarnwick.ini"
}
# wait_home WHO: the program has stood up in the installed home and recorded it.
wait_home() {
    e2e_poll 15 setting_is "$1" Settings AppDirectory "$SYSTEM_HOME" ||
        e2e_fail "tw-$1's AppDirectory is [$(setting_of "$1" Settings AppDirectory)]"
}
# setting_is WHO SECTION KEY VALUE: the account's settings hold VALUE there.
setting_is() { [ "$(setting_of "$1" "$2" "$3")" = "$4" ]; }
box() { grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "$1p"; }
boxes() { grep -c '^BOX' "$TARNWICK_DIALOG_LOG"; }
expect_box() { [[ $(box "$1") =~ $2 ]] || e2e_fail "box $1 was [$(box "$1")], expected /$2/"; }
record() { "$EDITOR_RECORD_DUMP" "$RECORD"; }
# The window class of a window against the class its menu entry names.
expect_class() {
    local class wanted
    class=$(xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
    wanted=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$2.desktop")
    [ -n "$class" ] && [ "$class" = "$wanted" ] ||
        e2e_fail "the window's class is [$class], $2.desktop names [$wanted]"
}
# check_as WHO TEXT...: the account's check shows exactly these messages, in this order.
check_as() {
    local who=$1; shift
    as "$who"
    local first=$(($(boxes) + 1)) n text
    run_as "$who" Wardell.EXE
    local checker=$E2E_PID
    n=$first
    for text in "$@"; do
        e2e_answer_box "$n" Return "check_${who}_$n"
        [[ $(box "$n") == *"\\n$text\\n"* ]] || e2e_fail "tw-$who's box $n: $(box "$n"), expected $text"
        n=$((n + 1))
    done
    e2e_wait_exit "$checker" 15
    [ "$(boxes)" -eq $((n - 1)) ] || e2e_fail "tw-$who's check showed more: $(grep '^BOX' "$TARNWICK_DIALOG_LOG")"
}
# Every file the suite made in the shared folder is the group's to write.
expect_shared_files() {
    local odd
    odd=$(find "$SHARED" -mindepth 1 \( ! -group tarnwick -o ! -perm -g+rw \) -printf '%M %u:%g %p\n')
    e2e_log "the shared folder: $(find "$SHARED" -mindepth 1 -printf '%M %u:%g %f, ')"
    [ -z "$odd" ] || e2e_fail "files of the shared folder that the group cannot write: $odd"
}

# A member who never started a program finds the command and the (empty) shared file.
listed=$(runuser -u tw-bob -- env -i HOME=/home/tw-bob PATH=/usr/bin:/bin tarnwick list 2>&1)
status=$?
[ $status -eq 1 ] && [ -z "$listed" ] || e2e_fail "tarnwick list on the new file: exit $status, $listed"

# ---- Ann writes, with the editor her menu entry starts ----
as ann
run_as ann "$(sed -n 's/^Exec="\(.*\)"$/\1/p' /usr/share/applications/tarnwick-editor.desktop)"
editor=$E2E_PID
w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
wait_home ann
expect_class "$w" tarnwick-editor
# From the addressees (empty: for everybody) to the text, as dated today by default.
e2e_key "$w" Tab
e2e_type "$w" "Staff lunch on Friday"
e2e_key "$w" alt+a
e2e_answer_box 1 Return
expect_box 1 "Message successfully added to record"
e2e_key "$w" alt+n
e2e_type "$w" "bob"
e2e_key "$w" Tab
e2e_type "$w" "Your parcel is at the desk"
e2e_key "$w" alt+a
e2e_answer_box 2 Return
expect_box 2 "Message successfully added to record"
e2e_screenshot ann_editor "$w" >/dev/null
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
dump=$(record)
[ "$(sed -n 1p <<<"$dump")" = "count 2" ] || e2e_fail "the shared file after Ann: $dump"
[[ $(sed -n 2p <<<"$dump") == "Staff lunch on Friday||"* ]] || e2e_fail "message 1: $(sed -n 2p <<<"$dump")"
[[ $(sed -n 3p <<<"$dump") == "Your parcel is at the desk|bob|"* ]] || e2e_fail "message 2: $(sed -n 3p <<<"$dump")"
expect_shared_files

# ---- the checks ----
as bob
check_as bob "Staff lunch on Friday" "Your parcel is at the desk"
expect_box 2 "Message To: "
check_as ann "Staff lunch on Friday"
[ "$(setting_of bob Startup Login)" = BOB ] || e2e_fail "Bob's login became [$(setting_of bob Startup Login)]"

# The checker's boxes carry the class its menu entry names.
as bob
run_as bob Wardell.EXE
checker=$E2E_PID
e2e_wait_log_count '^BOX' 3
w=$(e2e_wait_window '^Tarnwick$') || exit 1
expect_class "$w" tarnwick-check-messages
e2e_answer_box 3 Return
e2e_answer_box 4 Return
e2e_wait_exit "$checker" 15

# ---- Bob writes ----
as bob
first=$(($(boxes) + 1))
run_as bob Scribbet.EXE
editor=$E2E_PID
w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
wait_home bob
# Both of Ann's messages are in his list: Delete asks about each of them (answered No).
e2e_key "$w" Next Down Delete
e2e_answer_box "$first" alt+n
expect_box "$first" "Are you sure you want to delete message 1\?"
e2e_key "$w" Down Delete
e2e_answer_box $((first + 1)) alt+n
expect_box $((first + 1)) "Are you sure you want to delete message 2\?"
e2e_key "$w" alt+n Tab
e2e_type "$w" "Lunch moved to noon"
e2e_key "$w" alt+a
e2e_answer_box $((first + 2)) Return
expect_box $((first + 2)) "Message successfully added to record"
e2e_screenshot bob_editor "$w" >/dev/null
e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
[ "$(record | sed -n 1p)" = "count 3" ] || e2e_fail "the shared file after Bob: $(record)"
check_as ann "Staff lunch on Friday" "Lunch moved to noon"
expect_shared_files

# ---- two editors of two accounts ----
as ann
run_as ann Scribbet.EXE
ann_editor=$E2E_PID
w=$(e2e_wait_window '^Tarnwick - Editor$') || exit 1
wait_home ann
as bob
before=$(boxes)
run_as bob Scribbet.EXE
e2e_wait_exit "$E2E_PID" 15
[ "$(boxes)" -eq "$before" ] || e2e_fail "Bob's second editor said: $(box "$((before + 1))")"
e2e_running "$ann_editor" || e2e_fail "Ann's editor ended when Bob's started"
[ "$(xdotool search --onlyvisible --name '^Tarnwick - Editor$' | wc -l)" -eq 1 ] ||
    e2e_fail "two editor windows at once"
as ann
e2e_key "$w" alt+q
e2e_wait_exit "$ann_editor" 10

# ---- outside the group ----
sum=$(md5sum <"$RECORD")
for program in Scribbet.EXE Wardell.EXE; do
    as eve
    n=$(($(boxes) + 1))
    run_as eve "$program"
    pid=$E2E_PID
    e2e_wait_log_count '^BOX' "$n"
    expect_box "$n" "no right to read $SYSTEM_HOME/Tarnwick\.Rec: ask your administrator to add you to the group tarnwick\."
    e2e_answer_box "$n" Return "outsider_$program"
    e2e_wait_exit "$pid" 15
done
[ "$(md5sum <"$RECORD")" = "$sum" ] || e2e_fail "the outsider changed the message file"
expect_shared_files

# ---- Ann's tray, and its start at her logon ----
as ann
run_as ann Perchet.exe
tray=$E2E_PID
ICON=$(tray_icon) || exit 1
expect_class "$ICON" tarnwick-tray
n=$(($(boxes) + 1))
open_menu
choose Down Down Down Down Right Return  # "Load Tarnwick on Startup"
e2e_answer_box "$n" Return
autostart="/home/tw-ann/.config/autostart/Tarnwick 3.5.desktop"
e2e_poll 10 setting_is ann Startup LoadOnStartup True ||
    e2e_fail "Ann's LoadOnStartup is [$(setting_of ann Startup LoadOnStartup)]"
[ "$(stat -c %U "$autostart" 2>&1)" = tw-ann ] || e2e_fail "Ann's autostart entry: $(ls -la "$(dirname "$autostart")" 2>&1)"
grep -qxF "Exec=\"$SYSTEM_HOME/Perchet.exe\"" "$autostart" && grep -qxF "Path=$SYSTEM_HOME" "$autostart" ||
    e2e_fail "Ann's autostart entry: $(cat "$autostart")"
# The tray program itself, not the account switch that started it.
kill "$(pgrep -P "$tray" | head -n1)"
e2e_wait_exit "$tray" 10

# ---- Bob prints, on a machine without a printer: his copy goes where he may write ----
as bob
n=$(($(boxes) + 1))
CUPS_SERVER=/nonexistent/cups.sock run_as bob Pressel.exe
printer=$E2E_PID
FORM=$(e2e_wait_window '^Tarnwick - Print$') || exit 1
choose_all_both_copies 1
e2e_key "$FORM" Return
e2e_answer_box "$n" Return printed
e2e_wait_exit "$printer" 15
pdf=$(box "$n" | sed -n 's/.*saved as a PDF file:\\n//p')
[[ $pdf == /home/tw-bob/* ]] || e2e_fail "Bob's printout: $(box "$n")"
[ "$(stat -c %U "$pdf" 2>&1)" = tw-bob ] || e2e_fail "Bob's printout [$pdf]: $(stat -c %U "$pdf" 2>&1)"
text=$(pdftotext -layout "$pdf" -) || e2e_fail "cannot read $pdf"
[[ $text == *"Staff lunch on Friday"* && $text == *"Your parcel is at the desk"* ]] ||
    e2e_fail "Bob's printout reads: $text"

# ---- the command line on the PATH of a member ----
listed=$(runuser -u tw-bob -- env -i HOME=/home/tw-bob PATH=/usr/bin:/bin tarnwick list 2>&1) ||
    e2e_fail "tarnwick list as Bob: $listed"
[ "$(cut -f3 <<<"$listed")" = "Staff lunch on Friday"$'\n'"Lunch moved to noon"$'\n'"Your parcel is at the desk" ] ||
    e2e_fail "tarnwick list as Bob: $listed"

# ---- a per-account install's messages moved into the shared file, as the README says ----
own=/home/tw-ann/.local/share/tarnwick
runuser -u tw-ann -- mkdir -p "$own"
"$EDITOR_RECORD_WRITE" "$own/Tarnwick.Rec" <<<"Moved from my own copy||**/**/**|**/**/**|        |        |0|01000|10001000|00000001" ||
    e2e_fail "cannot write Ann's own message file"
chown tw-ann "$own/Tarnwick.Rec"
moved=$(runuser -u tw-ann -- env -i HOME=/home/tw-ann PATH=/usr/bin:/bin sh -c \
    '/usr/bin/tarnwick --home ~/.local/share/tarnwick export --format json | /usr/bin/tarnwick --home /usr/lib/tarnwick import --format json --append -' 2>&1) ||
    e2e_fail "moving Ann's messages: $moved"
dump=$(record)
[ "$(sed -n 1p <<<"$dump")" = "count 4" ] && [[ $(sed -n 5p <<<"$dump") == "Moved from my own copy||"* ]] ||
    e2e_fail "the shared file after the move: $dump"
[ "$(readlink "$SYSTEM_HOME/Tarnwick.Rec")" = "$RECORD" ] || e2e_fail "the move replaced the home's link"
expect_shared_files

# ---- removing keeps the messages, purging removes them ----
sum=$(md5sum <"$RECORD")
apt-get remove -y -qq -o DPkg::Lock::Timeout=300 tarnwick >"$E2E_ARTIFACTS/apt-remove.log" 2>&1 ||
    e2e_fail "the package did not remove: $(tail "$E2E_ARTIFACTS/apt-remove.log")"
[ ! -e "$SYSTEM_HOME/Scribbet.EXE" ] && [ ! -e /usr/bin/tarnwick ] || e2e_fail "removing left the programs"
[ "$(md5sum <"$RECORD")" = "$sum" ] || e2e_fail "removing the package changed the messages"
apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tarnwick >"$E2E_ARTIFACTS/apt-purge.log" 2>&1 ||
    e2e_fail "the package did not purge: $(tail "$E2E_ARTIFACTS/apt-purge.log")"
installed=0
[ ! -e "$SHARED" ] || e2e_fail "purging left $SHARED"
e2e_log "ok"
