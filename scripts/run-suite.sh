#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, installs the suite into the user's own home
# directory for it and starts it from there. Re-running it updates the programs and leaves
# the user's messages (Tarnwick.Rec) and settings alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
home=${TARNWICK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tarnwick}
# Links and desktop entries name it from elsewhere, so a relative folder is made whole.
case $home in /*) ;; *) home=$PWD/$home ;; esac
"$root/scripts/install-deps.sh"
echo "Building..."
log=$(mktemp /tmp/tarnwick-build.XXXXXX.log)
if ! "$root/scripts/build.sh" -DTARNWICK_BUILD_TESTS=OFF >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "The build failed; the whole log is $log"
    exit 1
fi
rm -f "$log"
build=${TARNWICK_BUILD_DIR:-$root/build}
cmake --install "$build" --prefix "$home" >/dev/null
echo "Tarnwick is installed in $home"
# The desktop's menu lists the editor, the checker and the tray program.
if "$build/tray/tarnwick_desktop_files" menu "$home"; then
    echo "The desktop's menu has Tarnwick Editor, Tarnwick Check Messages and Tarnwick Tray"
else
    echo "The menu entries could not all be written; the programs run from $home all the same."
fi
# The command-line companion goes on the user's PATH through the usual per-user folder, which
# Debian's login shells add to PATH once it exists. Some other program of that name is left alone.
bin=$HOME/.local/bin
mkdir -p "$bin"
if [ -e "$bin/tarnwick" ] && [ ! -L "$bin/tarnwick" ]; then
    echo "$bin/tarnwick is not ours; left alone. The companion is $home/tarnwick"
else
    ln -sfn "$home/tarnwick" "$bin/tarnwick"
    case ":$PATH:" in
        *":$bin:"*) echo "The command tarnwick is ready (tarnwick --help)" ;;
        *) echo "The command tarnwick is in $bin, on your PATH from your next login" ;;
    esac
fi
cd "$home"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No desktop session here; start the programs from $home within your desktop."
    exit 0
fi
# The tray program is the resident part and the editor is where messages are written; start
# whichever of them is built.
started=""
for program in Perchet.exe Scribbet.EXE; do
    if [ -x "$program" ]; then
        setsid -f "./$program" >/dev/null 2>&1 </dev/null
        echo "Started $program"
        started=yes
    fi
done
[ -n "$started" ] || echo "Neither the tray program nor the editor is built yet."
