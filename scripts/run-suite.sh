#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, installs the suite into the user's own home
# directory for it and starts it from there. Re-running it updates the programs and leaves
# the user's messages (Tarnwick.Rec) and settings alone. What it writes is listed in the
# home directory's ".tarnwick-installed", which scripts/uninstall.sh removes exactly.
# TARNWICK_SKIP_DEPS=1 leaves the Debian packages as they are, TARNWICK_SKIP_BUILD=1 installs
# the build that is there, TARNWICK_NO_START=1 starts nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
home=${TARNWICK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tarnwick}
# Links and desktop entries name it from elsewhere, so a relative folder is made whole.
case $home in /*) ;; *) home=$PWD/$home ;; esac
data=${XDG_DATA_HOME:-$HOME/.local/share}
case $data in /*) ;; *) data=$HOME/.local/share ;; esac
applications=$data/applications
icons=$data/icons/hicolor
bin=$HOME/.local/bin
# man finds the pages of a PATH folder's programs beside it, in ../share/man.
manual=$HOME/.local/share/man/man1
build=${TARNWICK_BUILD_DIR:-$root/build}

[ "${TARNWICK_SKIP_DEPS:-0}" = 1 ] || "$root/scripts/install-deps.sh"
if [ "${TARNWICK_SKIP_BUILD:-0}" != 1 ]; then
    echo "Building..."
    log=$(mktemp /tmp/tarnwick-build.XXXXXX.log)
    if ! "$root/scripts/build.sh" -DTARNWICK_BUILD_TESTS=OFF >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "The build failed; the whole log is $log"
        exit 1
    fi
    rm -f "$log"
fi

# The folders that this install makes are listed too, so that uninstalling leaves none of
# them behind and no folder that was there before goes.
folders_before=$(mktemp /tmp/tarnwick-folders.XXXXXX)
written=$(mktemp /tmp/tarnwick-written.XXXXXX)
trap 'rm -f "$folders_before" "$written"' EXIT
list_folders() {
    local top up
    for top in "$home" "$applications" "$icons" "$bin" "$manual"; do
        [ -d "$top" ] && find "$top" -type d
        # And those above it, which the install makes when they are missing.
        up=$top
        while [ "$up" != / ]; do
            up=$(dirname "$up")
            [ -d "$up" ] && echo "$up"
        done
    done | sort -u
}
list_folders >"$folders_before"

cmake --install "$build" --prefix "$home" >/dev/null
# cmake names the files it installed, wherever it installed them; this install's are those
# in the home directory.
while IFS= read -r file || [ -n "$file" ]; do  # its last line has no line feed
    file=${file//\/.\//\/}
    case $file in "$home"/*) printf 'file\t%s\n' "$file" >>"$written" ;; esac
done <"$build/install_manifest.txt"
echo "Tarnwick is installed in $home"

# The desktop's menu lists the editor, the checker and the tray program, under the suite's
# icon from the icon theme.
if "$build/tray/tarnwick_desktop_files" icons "$icons" >"$written.icons" &&
    "$build/tray/tarnwick_desktop_files" menu "$home" "$applications" >"$written.menu"; then
    echo "The desktop's menu has Tarnwick Editor, Tarnwick Check Messages and Tarnwick Tray"
else
    echo "The menu entries could not all be written; the programs run from $home all the same."
fi
for part in icons menu; do
    [ -f "$written.$part" ] || continue
    sed 's/^/file\t/' "$written.$part" >>"$written"
    rm -f "$written.$part"
done

# The command-line companion goes on the user's PATH through the usual per-user folder, which
# Debian's login shells add to PATH once it exists. Some other program of that name is left alone.
mkdir -p "$bin"
if [ -e "$bin/tarnwick" ] && [ ! -L "$bin/tarnwick" ]; then
    echo "$bin/tarnwick is not ours; left alone. The companion is $home/tarnwick"
else
    ln -sfn "$home/tarnwick" "$bin/tarnwick"
    printf 'link\t%s\n' "$bin/tarnwick" >>"$written"
    case ":$PATH:" in
        *":$bin:"*) echo "The command tarnwick is ready (tarnwick --help)" ;;
        *) echo "The command tarnwick is in $bin, on your PATH from your next login" ;;
    esac
fi

# Its manual page, where man looks for the programs of that folder.
mkdir -p "$manual"
cp "$build/package-files/tarnwick.1.gz" "$manual/tarnwick.1.gz"
printf 'file\t%s\n' "$manual/tarnwick.1.gz" >>"$written"

list_folders | comm -13 "$folders_before" - | sed 's/^/folder\t/' >>"$written"
# Kept with what earlier installs wrote, so that a file only an older version installed is
# still removed.
manifest=$home/.tarnwick-installed
[ -f "$manifest" ] && cat "$manifest" >>"$written"
sort -u "$written" >"$manifest.new"
mv -f "$manifest.new" "$manifest"

[ "${TARNWICK_NO_START:-0}" = 1 ] && exit 0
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
