#!/usr/bin/env bash
# The package as Debian's checker sees it: no error. Its warnings are shown; those accepted
# are overridden in the package with their reasons.
set -euo pipefail
: "${TARNWICK_PACKAGE_DIR:?}"
shopt -s nullglob
debs=("$TARNWICK_PACKAGE_DIR"/tarnwick_3.5-*_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $TARNWICK_PACKAGE_DIR: ${debs[*]}"; exit 1; }
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/install-deps.sh test)"; exit 1; }
status=0
out=$(lintian --fail-on error --tag-display-limit 0 "${debs[0]}" 2>&1) || status=$?
echo "$out"
if [ $status -ne 0 ] || grep -q '^E: ' <<<"$out"; then
    echo "FAIL: lintian (exit $status) reports errors on ${debs[0]}"
    exit 1
fi
echo "ok: $(basename "${debs[0]}")"
