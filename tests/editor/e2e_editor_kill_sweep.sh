#!/usr/bin/env bash
# The exit sweep over 20,000 messages, half of them expired, killed with SIGKILL at random
# moments (the program stopped wherever it happens to be, then killed): each time the file
# holds every kept message, each exactly once but for the moves of at most one batch held
# twice (the sweep puts its count on the disk once per 64 moves, after them, so that a power
# cut cannot leave a count covering a move that never reached the disk), and the run after
# the last kill finishes the sweep on a clean file.
source "$E2E_LIB"
e2e_setup editor_kill_sweep
source "$(dirname "$0")/e2e_editor_common.sh"
FIXTURES=${CHECKER_FIXTURE_WRITER:?CHECKER_FIXTURE_WRITER must name the fixture writer}
FAKE="2025-03-07 10:00:00"
KILLS=3

count_on_disk() { od -An -td2 -N2 "$E2E_HOME/Tarnwick.Rec" | tr -d ' '; }

# check_file WHEN: every kept message present, at most one batch of moved messages twice.
BATCH=64
check_file() {
    local dump=$E2E_DIR/dump.txt
    record | tail -n +2 | cut -d'|' -f1 >"$dump" || e2e_fail "$1: the file cannot be read"
    local kept twice
    kept=$(grep -c '^keep ' "$dump")
    twice=$(sort "$dump" | uniq -d | wc -l)
    [ "$(grep '^keep ' "$dump" | sort -u | wc -l)" -eq 10000 ] ||
        e2e_fail "$1: only $(grep '^keep ' "$dump" | sort -u | wc -l) of 10000 kept messages"
    [ "$twice" -le "$BATCH" ] || e2e_fail "$1: $twice messages twice: $(sort "$dump" | uniq -d | head)"
    [ "$(sort "$dump" | uniq -c | awk '$1 > 2' | wc -l)" -eq 0 ] ||
        e2e_fail "$1: a message three times"
    e2e_log "$1: $(wc -l <"$dump") messages, $kept kept, $twice twice"
}

# quit_editor: starts the editor, waits for its window and quits, which starts the sweep. The
# editor is left stopped with the key waiting for it: a whole sweep takes less time than a
# script's next step.
quit_editor() {
    e2e_start --faketime "$FAKE" "$EDITOR"
    editor=$(program_pid "$E2E_PID")
    local w
    w=$(e2e_wait_window '^Tarnwick - Editor$' 120) || exit 1
    e2e_wait_idle "$editor" 60
    start_count=$(count_on_disk)
    e2e_focus "$w"
    kill -STOP "$editor"
    xdotool key alt+q
}

mid_sweep=0
for kill in $(seq 1 $KILLS); do
    "$FIXTURES" "$E2E_HOME" sweep || e2e_fail "cannot write the fixture"
    quit_editor
    # A random point in the first nine tenths of the sweep: the kill comes as soon as the
    # count on disk has passed it, wherever the sweep is then.
    target=$((19999 - RANDOM % 9000))
    # The sweep takes a few tens of milliseconds on a fast machine; it runs in slices of a
    # fraction of a millisecond (a count in the shell: an outside sleep would give it
    # milliseconds), stopped in between, so that the kill can find it half way. A stopped
    # program stops wherever it is, between any two writes.
    end=$((SECONDS + 120))
    while e2e_running "$editor"; do
        kill -STOP "$editor" 2>/dev/null
        [ "$(count_on_disk)" -le "$target" ] && break
        [ $SECONDS -le $end ] || e2e_fail "the sweep never reached $target"
        kill -CONT "$editor" 2>/dev/null
        for ((spin = 0; spin < 300; spin++)); do :; done
    done
    kill -KILL "$editor" 2>/dev/null
    e2e_wait_exit "$editor" 10
    at=$(count_on_disk)
    [ "$at" -gt 10000 ] && mid_sweep=$((mid_sweep + 1))
    check_file "kill $kill aimed at $target, came at count $at"
done
[ "$mid_sweep" -gt 0 ] || e2e_fail "no kill came before the sweep was over"

# The next run finishes the sweep: nothing expired is left.
quit_editor
kill -CONT "$editor"
e2e_wait_exit "$editor" 300
check_file "final run"
[ "$(record | tail -n +2 | grep -c '^gone ')" -eq 0 ] || e2e_fail "expired messages left"
e2e_log "ok"
