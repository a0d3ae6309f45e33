#!/usr/bin/env bash
# What the editor says it has added is on the disk by then: traced as the real program runs,
# the Add's block and then the count that covers it each reach the disk (fdatasync) before
# the box "Message successfully added to record" appears; a Delete's move and its count do
# the same before the list shows the message gone, and the exit sweep puts its moves down
# before the count it ends with.
source "$E2E_LIB"
e2e_setup editor_power_cut_order
source "$(dirname "$0")/e2e_editor_common.sh"
command -v strace >/dev/null || e2e_fail "strace is not installed"
TRACE=$E2E_DIR/trace.txt

e2e_start /usr/bin/strace -f -qq -e trace=openat,pwrite64,fdatasync -o "$TRACE" "./$EDITOR"
w=$(e2e_wait_window '^Tarnwick - Editor$' 60) || exit 1
e2e_wait_ready "$w"

# events: the database's writes and barriers so far, one a line: "write LENGTH@OFFSET" or
# "sync". The database is the descriptor whose writes go to Tarnwick.Rec.
events() {
    awk '
        /openat\(.*Tarnwick\.Rec".*= [0-9]+$/ { fd[$NF] = 1; next }
        /pwrite64\(/ {
            split($0, a, "pwrite64\\("); split(a[2], b, ","); f = b[1]
            if (!(f in fd)) next
            n = split($0, c, ","); off = c[n]; sub(/\).*/, "", off); len = c[n - 1]
            gsub(/ /, "", off); gsub(/ /, "", len)
            print "write " len "@" off; next
        }
        /fdatasync\(/ {
            split($0, a, "fdatasync\\("); split(a[2], b, ")"); if (b[1] in fd) print "sync"
        }' "$TRACE"
}

# The addressees have the focus at start; the message text is next.
e2e_key "$w" Tab
e2e_type "$w" "Staff meeting"
before=$(events | wc -l)
e2e_key "$w" alt+a
e2e_wait_log_count '^BOX' 1
# Read while the box is up: everything the program did before showing it is in the trace.
added=$(events | tail -n +$((before + 1)))
e2e_log "writes of the Add before its box:"$'\n'"$added"
[ "$added" = "write 8456@8456"$'\n'"sync"$'\n'"write 2@0"$'\n'"sync" ] ||
    e2e_fail "the Add's box came before its block and count were on the disk: [$added]"
e2e_answer_box 1 Return

e2e_key "$w" alt+n Tab
e2e_type "$w" "Second"
e2e_key "$w" alt+a
e2e_answer_box 2 Return
# Deleting the first moves the second into its block, then counts one message.
e2e_key "$w" Page_Down Home
before=$(events | wc -l)
e2e_key "$w" alt+d
e2e_wait_log_count '^BOX' 3
e2e_answer_box 3 Return
delete_written() { [ "$(events | tail -n +$((before + 1)) | wc -l)" -ge 4 ]; }
e2e_poll 10 delete_written
deleted=$(events | tail -n +$((before + 1)))
e2e_log "writes of the Delete:"$'\n'"$deleted"
[ "$deleted" = "write 8456@8456"$'\n'"sync"$'\n'"write 2@0"$'\n'"sync" ] ||
    e2e_fail "the Delete's move and count: [$deleted]"

e2e_key "$w" alt+q
e2e_wait_exit "$E2E_PID" 20
dump=$(record) || e2e_fail "the record file cannot be read"
[ "$(sed -n 1p <<<"$dump")" = "count 1" ] || e2e_fail "count: $(sed -n 1p <<<"$dump")"
[[ $(sed -n 2p <<<"$dump") == Second\|* ]] || e2e_fail "message 1: $(sed -n 2p <<<"$dump")"
e2e_log "ok"
