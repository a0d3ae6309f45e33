#!/usr/bin/env bash
# Removes the per-account install that scripts/run-suite.sh made: the programs, the three menu
# entries, the icon, the tarnwick command's link and manual page, and the autostart entry if it
# starts this copy. The messages (Tarnwick.Rec) and the settings stay unless --purge is given.
# Prints what it removed and what it kept. The system-wide package is removed with apt instead.
#   uninstall.sh [--purge]
set -euo pipefail
purge=0
case ${1:-} in
    "") ;;
    --purge) purge=1 ;;
    *) echo "usage: $0 [--purge]" >&2; exit 2 ;;
esac
home=${TARNWICK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tarnwick}
case $home in /*) ;; *) home=$PWD/$home ;; esac
config=${XDG_CONFIG_HOME:-$HOME/.config}
case $config in /*) ;; *) config=$HOME/.config ;; esac
manifest=$home/.tarnwick-installed

if [ ! -f "$manifest" ]; then
    echo "There is no record of an install in $home ($manifest is missing)." >&2
    echo "Installs made before the record was kept: run ./scripts/run-suite.sh once more" \
        "(TARNWICK_NO_START=1 starts nothing), then this again." >&2
    exit 1
fi

# A program still running from here would write its messages and settings after we went.
running=""
for exe in /proc/[0-9]*/exe; do
    target=$(readlink "$exe" 2>/dev/null) || continue
    case $target in "$home"/*) running="$running ${target#"$home"/}" ;; esac
done
if [ -n "$running" ]; then
    echo "Tarnwick is still running from $home:$running. Close it first; nothing was removed." >&2
    exit 1
fi

removed() { echo "Removed $1"; }
kept() { echo "Kept $1${2:+ ($2)}"; }

folders=()
while IFS=$'\t' read -r kind path; do
    case $kind in
        file)
            if [ -f "$path" ] || [ -L "$path" ]; then rm -f "$path" && removed "$path"; fi
            ;;
        link)
            # Only while it still leads to this copy: another install may have taken it over.
            if [ -L "$path" ] && [ "$(readlink "$path")" = "$home/tarnwick" ]; then
                rm -f "$path" && removed "$path"
            elif [ -e "$path" ] || [ -L "$path" ]; then
                kept "$path" "it is not this copy's"
            fi
            ;;
        folder) folders+=("$path") ;;
    esac
done <"$manifest"

# The tray program's "Load Tarnwick on Startup" entry, when it starts this copy. The entry is
# named after the release that wrote it, so any release's entry is looked at.
for autostart in "$config/autostart/Tarnwick "*.desktop; do
    [ -f "$autostart" ] || continue
    if grep -qxF "Path=$home" "$autostart"; then
        rm -f "$autostart" && removed "$autostart"
    else
        kept "$autostart" "it starts another copy"
    fi
done

# Second-copy locks left in the home directory belong to no one once no program runs.
for lock in "$home"/.tarnwick-*.lock; do
    [ -e "$lock" ] || [ -L "$lock" ] || continue
    rm -f "$lock" && removed "$lock"
done

shopt -s nullglob nocaseglob
messages=("$home"/[T]arnwick.[R]ec)
shopt -u nullglob nocaseglob
for file in "${messages[@]}"; do
    if [ $purge = 1 ]; then
        rm -f "$file" && removed "$file (your messages)"
    else
        kept "$file" "your messages; --purge removes them"
    fi
done
if [ -d "$config/Tarnwick" ]; then
    if [ $purge = 1 ]; then
        rm -rf "$config/Tarnwick" && removed "$config/Tarnwick (your settings)"
    else
        kept "$config/Tarnwick" "your settings; --purge removes them"
    fi
fi

rm -f "$manifest"
# The folders the install made, deepest first; one that holds something else stays.
left=()
if [ ${#folders[@]} -gt 0 ]; then
    while IFS= read -r folder; do
        [ -d "$folder" ] || continue
        if rmdir "$folder" 2>/dev/null; then
            removed "$folder"
        else
            kept "$folder" "it is not empty"
            left+=("$folder")
        fi
    done < <(printf '%s\n' "${folders[@]}" | sort -r)
fi
# Those still made by the install when the messages keep the home directory: a later
# uninstall --purge, or the next install's record, takes them on.
if [ ${#left[@]} -gt 0 ] && [ -d "$home" ]; then
    printf 'folder\t%s\n' "${left[@]}" >"$manifest"
    kept "$manifest" "the folders the install made, for a later --purge"
fi
