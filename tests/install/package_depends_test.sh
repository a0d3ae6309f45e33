#!/usr/bin/env bash
# Every shared library the packaged programs name, linked or opened at run time (the sound
# libraries are opened only when the first sound plays, so dpkg-shlibdeps never sees them),
# comes from a package the .deb depends on: on a fresh machine apt-get brings it, and sound
# does not go quiet for want of a library nobody asked for.
set -euo pipefail
: "${TARNWICK_PACKAGE_DIR:?}"
shopt -s nullglob
debs=("$TARNWICK_PACKAGE_DIR"/tarnwick_3.5-*_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $TARNWICK_PACKAGE_DIR: ${debs[*]}"; exit 1; }
work=$(mktemp -d /tmp/tarnwick-depends.XXXXXX)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "${debs[0]}" "$work/root"
depends=$(dpkg-deb -f "${debs[0]}" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//; s/|.*//')
mapfile -t programs < <(find "$work/root/usr/lib/tarnwick" -type f -perm -u+x)
[ ${#programs[@]} -ge 7 ] || { echo "FAIL: only ${programs[*]} in the package"; exit 1; }
mapfile -t sonames < <(grep -aohP 'lib[A-Za-z0-9_+]+(-[0-9.]+)?\.so\.[0-9]+' "${programs[@]}" | sort -u)
grep -qx 'libSDL2_mixer-2.0.so.0' <<<"$(printf '%s\n' "${sonames[@]}")" ||
    { echo "FAIL: the sound library's name is not found in the programs: ${sonames[*]}"; exit 1; }
missing=()
for soname in "${sonames[@]}"; do
    owner=$(dpkg -S "*/$soname" 2>/dev/null | grep -E ': /(usr/)?lib/[^/]*/?' | head -n1 | cut -d: -f1) || true
    [ -n "$owner" ] || { echo "FAIL: no installed package holds $soname"; exit 1; }
    grep -qx "$owner" <<<"$depends" || missing+=("$soname ($owner)")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: the package does not depend on: ${missing[*]}"
    echo "Depends: $(dpkg-deb -f "${debs[0]}" Depends)"
    exit 1
fi
echo "ok: ${#sonames[@]} libraries, each from a package it depends on"
