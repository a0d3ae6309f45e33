#!/usr/bin/env bash
# End-to-end runner: real programs from a copy of the laid-out home directory, on a private
# X server with a window manager, driven the way a user drives them. Source this file from a
# test script, then call e2e_setup first and e2e_finish (or let the EXIT trap do it).
#
# Functions that print a value fail with a non-zero status when called inside $(...), where
# they cannot end the script: write  w=$(e2e_wait_window "Title") || exit 1
#
# Environment given by ctest: TARNWICK_BUILD_HOME (the laid-out home directory),
# E2E_ARTIFACTS_ROOT (where screenshots and logs are kept).

set -u

E2E_PIDS=()
E2E_SERVER_PIDS=()

e2e_log() { printf '[e2e %s] %s\n' "${E2E_NAME:-?}" "$*" >&2; }

e2e_fail() {
    e2e_log "FAIL: $*"
    if [ -n "${E2E_ARTIFACTS:-}" ]; then
        e2e_screenshot "failure" >/dev/null 2>&1 || true
        e2e_log "artefacts in $E2E_ARTIFACTS"
    fi
    if [ -n "${TARNWICK_DIALOG_LOG:-}" ] && [ -f "$TARNWICK_DIALOG_LOG" ]; then
        e2e_log "dialog log:"; sed 's/^/    /' "$TARNWICK_DIALOG_LOG" >&2
    fi
    exit 1
}

# e2e_setup NAME: fresh home, settings and runtime folders, X server and window manager.
# With E2E_WM_NO_TRAY=1 the window manager keeps its task bar but shows no tray in it.
e2e_setup() {
    E2E_NAME=$1
    : "${TARNWICK_BUILD_HOME:?TARNWICK_BUILD_HOME must name the laid-out home directory}"
    local root=${E2E_ARTIFACTS_ROOT:-/tmp/tarnwick-artifacts}
    E2E_ARTIFACTS=$root/$E2E_NAME
    rm -rf "$E2E_ARTIFACTS"; mkdir -p "$E2E_ARTIFACTS"
    E2E_DIR=$(mktemp -d "/tmp/tarnwick-e2e-$E2E_NAME.XXXXXX")
    E2E_HOME=$E2E_DIR/home
    cp -a "$TARNWICK_BUILD_HOME" "$E2E_HOME"
    rm -f "$E2E_HOME/Tarnwick.Rec"
    export HOME=$E2E_DIR/user
    export XDG_CONFIG_HOME=$E2E_DIR/config
    export XDG_DATA_HOME=$E2E_DIR/data
    export XDG_RUNTIME_DIR=$E2E_DIR/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export TARNWICK_DIALOG_LOG=$E2E_DIR/dialogs.log
    : > "$TARNWICK_DIALOG_LOG"
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    export QT_QPA_PLATFORM=xcb
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    # Qt would talk to a status-notifier host over D-Bus if it found one; the tests want the
    # plain X11 tray of the window manager.
    unset DBUS_SESSION_BUS_ADDRESS
    trap e2e_finish EXIT
    e2e_start_display
}

e2e_start_display() {
    local dfile=$E2E_DIR/display
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$dfile" 2>"$E2E_DIR/xvfb.log" &
    E2E_SERVER_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        [ -s "$dfile" ] && break
        sleep 0.1
    done
    [ -s "$dfile" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$dfile")
    # With many servers starting at once the new one may not take connections yet; a window
    # manager that could not connect would leave every window unframed, so start it again.
    local attempt wm
    if [ "${E2E_WM_NO_TRAY:-0}" = 1 ]; then
        export ICEWM_PRIVCFG=$E2E_DIR/icewm
        mkdir -p "$ICEWM_PRIVCFG"
        echo "TaskBarEnableSystemTray=0" >"$ICEWM_PRIVCFG/preferences"
    fi
    for attempt in 1 2 3 4 5; do
        icewm >>"$E2E_DIR/wm.log" 2>&1 &
        wm=$!
        for i in $(seq 1 50); do
            xdotool search --class icewm >/dev/null 2>&1 && break
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$wm" 2>/dev/null && break
        e2e_log "window manager did not start (attempt $attempt)"
        sleep 0.5
    done
    kill -0 "$wm" 2>/dev/null || e2e_fail "the window manager did not start"
    E2E_SERVER_PIDS+=($wm)
    sleep 0.5
    e2e_log "display $DISPLAY, home $E2E_HOME"
}

# e2e_session_bus: a private D-Bus session bus for the programs started from now on (the
# set-up leaves them none); it ends with the test.
e2e_session_bus() {
    local out
    out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
        e2e_fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$out")
    E2E_SERVER_PIDS+=($(tail -n1 <<<"$out"))
}

# e2e_start [--faketime "YYYY-MM-DD HH:MM:SS"] PROGRAM ARGS...: starts a program of the home
# directory (or an absolute path) with the home directory as working directory. Its pid is
# left in E2E_PID, and the file that takes its output in E2E_OUT.
e2e_start() {
    local fake=""
    if [ "${1:-}" = "--faketime" ]; then fake=$2; shift 2; fi
    local program=$1; shift
    local cmd=$program
    [[ $program == /* ]] || cmd=./$program
    E2E_OUT=$E2E_ARTIFACTS/$(basename "$program").$RANDOM.log
    if [ -n "$fake" ]; then
        (cd "$E2E_HOME" && exec faketime "$fake" "$cmd" "$@") >"$E2E_OUT" 2>&1 &
    else
        (cd "$E2E_HOME" && exec "$cmd" "$@") >"$E2E_OUT" 2>&1 &
    fi
    E2E_PID=$!
    E2E_PIDS+=($E2E_PID)
    e2e_log "started $program (pid $E2E_PID)${fake:+ at $fake}"
}

# e2e_wait_window REGEX [SECONDS]: prints the id of a visible window whose title matches.
e2e_wait_window() {
    local regex=$1 limit=${2:-15} id="" end=$((SECONDS + ${2:-15}))
    while [ $SECONDS -le $end ]; do
        id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | tail -n1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.2
    done
    e2e_fail "no window titled /$regex/ within ${limit}s"
}

# e2e_wait_no_window REGEX [SECONDS]: waits until no visible window matches.
e2e_wait_no_window() {
    local regex=$1 end=$((SECONDS + ${2:-10}))
    while [ $SECONDS -le $end ]; do
        xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    e2e_fail "window /$regex/ still shown"
}

# e2e_poll SECONDS COMMAND...: runs COMMAND until it succeeds; fails (without ending the
# script) when it has not within SECONDS, for a clean-up that goes on either way.
e2e_poll() {
    local end=$((SECONDS + $1)); shift
    while [ $SECONDS -le $end ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# e2e_wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails naming WHAT.
e2e_wait_until() {
    local limit=$1 what=$2; shift 2
    e2e_poll "$limit" "$@" || e2e_fail "$what: not so within ${limit}s"
}

# e2e_cpu_state PID: the state letters of PID and of its children (faketime runs the program
# as its child), then the processor time they have used, in clock ticks: "SS 42".
e2e_cpu_state() {
    local p stat fields states="" ticks=0
    for p in "$1" $(pgrep -P "$1"); do
        stat=$(cat "/proc/$p/stat" 2>/dev/null) || continue
        # After the command name: state is field 3, user and system time fields 14 and 15.
        read -ra fields <<<"${stat##*) }"
        states+=${fields[0]}
        ticks=$((ticks + fields[11] + fields[12]))
    done
    echo "$states $ticks"
}

# e2e_wait_ran PID TICKS [SECONDS]: waits until the program has used TICKS clock ticks of
# processor time more than it had: it has run long enough to handle what was just sent to
# it, however slowly it is made to run.
e2e_wait_ran() {
    local pid=$1 start now end=$((SECONDS + ${3:-30}))
    start=$(e2e_cpu_state "$pid")
    while [ $SECONDS -le $end ]; do
        e2e_running "$pid" || return 0
        now=$(e2e_cpu_state "$pid")
        [ $((${now##* } - ${start##* })) -ge "$2" ] && return 0
        sleep 0.1
    done
    e2e_fail "program $pid did not run for $2 ticks within ${3:-30}s"
}

# e2e_wait_idle PID [SECONDS]: waits until the program has handled all that was sent to it:
# asleep and using no processor time for three looks in a row, and the screen still. What it
# has not done by then it was not going to do, so a check that something did NOT happen
# (a click that must do nothing, a No that must keep the program) can be made right after.
e2e_wait_idle() {
    local pid=$1 limit=${2:-15} last="" now quiet=0
    local end=$((SECONDS + limit))
    while [ $SECONDS -le $end ]; do
        e2e_running "$pid" || return 0
        now=$(e2e_cpu_state "$pid")
        if [ "$now" = "$last" ] && [[ ! ${now% *} =~ [RD] ]]; then
            quiet=$((quiet + 1))
            if [ $quiet -ge 3 ]; then
                e2e_wait_settled root $((end - SECONDS + 1))
                return 0
            fi
        else
            quiet=0
        fi
        last=$now
        sleep 0.1
    done
    e2e_fail "program $pid still busy after ${limit}s"
}

# e2e_wait_active WINDOW [SECONDS]: waits until the window manager has made WINDOW the active
# window, so that the keys sent next reach it.
e2e_wait_active() {
    e2e_wait_until "${2:-10}" "window $1 active" e2e_is_active "$1"
}
e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# e2e_wait_gone WINDOW [SECONDS]: waits until WINDOW is no longer shown.
e2e_wait_gone() {
    e2e_wait_until "${2:-10}" "window $1 closed" e2e_is_gone "$1"
}
e2e_is_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# e2e_wait_settled WINDOW [SECONDS]: waits until the window's picture stops changing (two
# captures in a row alike), so that a screenshot or a check of pixels sees what the last
# key or click brought about rather than a window half drawn.
e2e_wait_settled() {
    local win=$1 end=$((SECONDS + ${2:-10})) last="" now
    while [ $SECONDS -le $end ]; do
        now=$(import -silent -window "$win" ppm:- 2>/dev/null | md5sum) || now=""
        [ -n "$last" ] && [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.1
    done
    e2e_fail "window $win kept changing for ${2:-10}s"
}

# e2e_wait_ready WINDOW [SECONDS]: a window just shown is ready for the user: active and
# fully drawn.
e2e_wait_ready() {
    e2e_wait_active "$1" "${2:-10}"
    e2e_wait_settled "$1" "${2:-10}"
}

# e2e_wait_file PATH [SECONDS]: waits until PATH exists and is not empty.
e2e_wait_file() {
    e2e_wait_until "${2:-15}" "file $1 written" test -s "$1"
}

# e2e_file_stamp PATH: its size and modification time (empty when absent), for
# e2e_wait_file_change.
e2e_file_stamp() { stat -c '%s %.9Y' "$1" 2>/dev/null || true; }

# e2e_wait_file_change PATH STAMP [SECONDS]: waits until the file is no longer as
# e2e_file_stamp found it.
e2e_wait_file_change() {
    e2e_wait_until "${3:-15}" "file $1 changed" e2e_file_changed "$1" "$2"
}
e2e_file_changed() { [ "$(e2e_file_stamp "$1")" != "$2" ]; }

# e2e_screenshot NAME [WINDOW]: keeps a PNG of the screen (or one window); prints its path.
e2e_screenshot() {
    local file=$E2E_ARTIFACTS/$1.png
    if [ -n "${2:-}" ]; then
        import -window "$2" "$file" 2>/dev/null || import -window root "$file"
    else
        import -window root "$file"
    fi
    echo "$file"
}

e2e_focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" >/dev/null 2>&1
    sleep 0.2
}

# e2e_type WINDOW TEXT: focuses the window and types as a keyboard would.
e2e_type() {
    e2e_focus "$1"
    xdotool type --delay 40 -- "$2"
}

# e2e_key WINDOW KEY...: focuses the window and presses keys (xdotool names: Return, Escape,
# Tab, alt+a, ...).
e2e_key() {
    local win=$1; shift
    e2e_focus "$win"
    local k
    for k in "$@"; do xdotool key --delay 60 "$k"; sleep 0.1; done
}

# e2e_click WINDOW X Y: a left click at window-relative coordinates.
e2e_click() {
    e2e_focus "$1"
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.2
}

# e2e_wait_exit PID [SECONDS]: waits for a program to end; fails if it does not.
e2e_wait_exit() {
    local pid=$1 end=$((SECONDS + ${2:-15}))
    while [ $SECONDS -le $end ]; do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.2
    done
    e2e_fail "program $pid still running"
}

e2e_running() { kill -0 "$1" 2>/dev/null; }
e2e_ended() { ! e2e_running "$1"; }

e2e_dialog_log() { cat "$TARNWICK_DIALOG_LOG"; }

# e2e_wait_log REGEX [SECONDS]: waits until the dialog log has a matching line (grep -E).
e2e_wait_log() {
    local regex=$1 end=$((SECONDS + ${2:-15}))
    while [ $SECONDS -le $end ]; do
        grep -Eq -- "$regex" "$TARNWICK_DIALOG_LOG" 2>/dev/null && return 0
        sleep 0.2
    done
    e2e_fail "dialog log never showed /$regex/"
}

# e2e_wait_log_count REGEX COUNT [SECONDS]: waits until the dialog log holds COUNT matching
# lines; the Nth box of a run is there once COUNT lines start with BOX.
e2e_wait_log_count() {
    local end=$((SECONDS + ${3:-15}))
    while [ $SECONDS -le $end ]; do
        [ "$(grep -Ec -- "$1" "$TARNWICK_DIALOG_LOG")" -ge "$2" ] && return 0
        sleep 0.2
    done
    e2e_fail "dialog log never had $2 lines matching /$1/"
}

# e2e_answer_box N KEY [SHOT]: waits for the Nth message box, keeps a picture of it when SHOT
# names one, and answers it with KEY the way a user would.
e2e_answer_box() {
    e2e_wait_log_count '^BOX' "$1"
    local w
    w=$(e2e_wait_window '^Tarnwick$') || exit 1
    e2e_wait_settled "$w"
    [ -n "${3:-}" ] && e2e_screenshot "$3" "$w" >/dev/null
    e2e_key "$w" "$2"
    e2e_wait_log_count '^ANSWER' "$1"
    # Gone before the next box is looked for, which has the same title.
    e2e_wait_gone "$w"
}

# e2e_setting SECTION KEY: the value as the settings file holds it (empty when absent).
e2e_setting() {
    local ini=$XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini key=${2// /%20}
    [ -f "$ini" ] || return 0
    awk -v sec="[$1]" -v key="$key" '
        /^\[/ { in_sec = ($0 == sec); next }
        in_sec { i = index($0, "="); if (i && substr($0, 1, i - 1) == key) { print substr($0, i + 1); exit } }
    ' "$ini"
}

e2e_finish() {
    local p wrappers=()
    # A program started at a moved time is ended itself, and its time wrapper then ends on its
    # own: a wrapper killed first leaves its semaphore in /dev/shm, and a later wrapper given
    # the same process id cannot start.
    for p in "${E2E_PIDS[@]}"; do
        [ "$(ps -o comm= -p "$p" 2>/dev/null)" = faketime ] || continue
        pkill -P "$p" 2>/dev/null
        wrappers+=("$p")
    done
    for p in "${wrappers[@]}"; do e2e_poll 5 e2e_ended "$p"; done
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${E2E_SERVER_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    E2E_PIDS=(); E2E_SERVER_PIDS=()
    if [ -n "${E2E_DIR:-}" ] && [ -d "$E2E_DIR" ]; then
        cp -f "$E2E_DIR"/*.log "$E2E_ARTIFACTS/" 2>/dev/null
        rm -rf "$E2E_DIR"
    fi
    E2E_DIR=""
}
