#!/usr/bin/env bash
# A message file that cannot be used is never taken for one and never silent, in every program
# that opens it: linked to /dev/null it is refused with a box naming it and what it is; for an
# account outside the group that owns it, a box names the file and the group to ask for. The
# file is left exactly as it was, and each program ends once its box is answered.
source "$E2E_LIB"
e2e_setup checker_unusable_file
PROGRAMS=(Scribbet.EXE Wardell.EXE Pressel.exe)
REC=$E2E_HOME/Tarnwick.Rec
boxes=0

# shows PROGRAM PATTERN [RUNNER...]: PROGRAM, started through RUNNER, shows one box matching
# PATTERN, and ends once it is answered.
shows() {
    local program=$1 pattern=$2
    shift 2
    e2e_start "$@" "./$program"
    local pid=$E2E_PID
    boxes=$((boxes + 1))
    e2e_wait_log_count '^BOX' "$boxes" 30
    local text
    text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n "${boxes}p" | cut -f4-)
    [[ $text == *$pattern* ]] || e2e_fail "$program said [$text], expected [$pattern]"
    e2e_answer_box "$boxes" Return "${program%%.*}_$boxes"
    e2e_wait_exit "$pid" 20
}

ln -s /dev/null "$REC"
for program in "${PROGRAMS[@]}"; do
    shows "$program" "The message file $REC cannot be opened: it is a device, not a file"
done
[ "$(readlink "$REC")" = /dev/null ] || e2e_fail "the link was replaced"
[ "$(find "$E2E_HOME" -maxdepth 1 -iname 'tarnwick.rec*' | wc -l)" -eq 1 ] ||
    e2e_fail "a message file was made beside the link"
rm "$REC"

if [ "$(id -u)" -ne 0 ]; then
    e2e_log "not root: the account outside the group is not tried"
    e2e_log "ok"
    exit 0
fi
# A shared home: the file belongs to a group the account "nobody" is not in.
"${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}" "$E2E_HOME" \
    run >/dev/null || e2e_fail "cannot write the fixture"
group=$(getent group daemon | cut -d: -f1)
chown root:"$group" "$REC"
chmod 0660 "$REC"
chmod 755 "$E2E_DIR" "$E2E_HOME"
chmod 666 "$TARNWICK_DIALOG_LOG"
before=$(md5sum <"$REC")
outsider=$E2E_DIR/outsider
mkdir -p "$outsider/config" "$outsider/runtime"
chown -R nobody "$outsider"
chmod 700 "$outsider/runtime"
as_nobody=(/usr/sbin/runuser -u nobody -- env HOME="$outsider" XDG_CONFIG_HOME="$outsider/config"
    XDG_RUNTIME_DIR="$outsider/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb
    TARNWICK_DIALOG_LOG="$TARNWICK_DIALOG_LOG" SDL_AUDIODRIVER=dummy LANG=C.UTF-8)
for program in "${PROGRAMS[@]}"; do
    shows "$program" "You have no right to read $REC: ask your administrator to add you to the group $group." \
        "${as_nobody[@]}"
done
[ "$(md5sum <"$REC")" = "$before" ] || e2e_fail "the message file changed"
e2e_log "ok"
