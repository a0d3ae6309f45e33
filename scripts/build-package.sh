#!/usr/bin/env bash
# Makes the Debian package tarnwick_3.5-<n>_<arch>.deb, the suite for every account of the
# machine, from this clone: builds in a folder of its own (build-package/, or
# $TARNWICK_PACKAGE_BUILD_DIR) without the tests and prints the package's path. Install it
# with  sudo apt-get install ./build-package/tarnwick_*.deb
# TARNWICK_SKIP_DEPS=1 leaves the Debian packages as they are; TARNWICK_JOBS sets how many
# compilers run at once (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_PACKAGE_BUILD_DIR:-$root/build-package}
[ "${TARNWICK_SKIP_DEPS:-0}" = 1 ] || "$root/scripts/install-deps.sh" package
log=$(mktemp /tmp/tarnwick-package.XXXXXX.log)
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DTARNWICK_BUILD_TESTS=OFF &&
       cmake --build "$build" --parallel "${TARNWICK_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "The build failed; the whole log is $log" >&2
    exit 1
fi
# A package left from an earlier run would be taken for this one.
rm -f "$build"/tarnwick_*.deb
if ! (cd "$build" && cpack -G DEB) >"$log" 2>&1; then
    cat "$log"
    echo "The package could not be made; the log is $log" >&2
    exit 1
fi
rm -f "$log"
ls "$build"/tarnwick_*.deb
