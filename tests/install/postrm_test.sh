#!/usr/bin/env bash
# The package's removal script on the folder of the shared messages, run in a mount namespace
# of its own over a scratch /var/lib, so the machine's own folders are never touched: a purge
# deletes a folder of this machine, a remove keeps it, and a folder mounted from a file server
# (the set-up for several machines) keeps every machine's messages and the purge still ends
# well.
set -u
: "${TARNWICK_SOURCE_DIR:?}"
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: needs root and a mount namespace" >&2
    exit 77
fi
postrm=$TARNWICK_SOURCE_DIR/packaging/postrm

# case ACTION MOUNTED EXPECTED: EXPECTED is "gone" or "kept".
run_case() {
    unshare -m --propagation private sh -c '
        set -e
        mount -t tmpfs scratch /var/lib
        mkdir /var/lib/tarnwick
        [ "$2" = mounted ] && mount -t tmpfs server /var/lib/tarnwick
        echo messages >/var/lib/tarnwick/Tarnwick.Rec
        status=0
        sh "$3" "$1" 2>/dev/null || status=$?
        if [ -f /var/lib/tarnwick/Tarnwick.Rec ]; then left=kept; else left=gone; fi
        echo "$status $left"
    ' sh "$1" "$2" "$postrm"
}

failed=0
while read -r action mounted expected; do
    got=$(run_case "$action" "$mounted")
    if [ "$got" != "0 $expected" ]; then
        echo "FAIL: postrm $action on a $mounted folder: exit and messages [$got], expected [0 $expected]"
        failed=1
    fi
done <<'CASES'
purge local gone
remove local kept
purge mounted kept
remove mounted kept
CASES
[ $failed = 0 ] && echo ok
exit $failed
