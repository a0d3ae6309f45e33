#!/usr/bin/env bash
# Installs the Debian packages for building and running the suite; with "test", also those
# the tests need, with "package" those that making the Debian package needs. Uses sudo when
# not run as root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packages.sh"
packages="$BUILD_PACKAGES $RUN_PACKAGES"
[ "${1:-}" = "test" ] && packages="$packages $TEST_PACKAGES"
[ "${1:-}" = "package" ] && packages="$packages $PACKAGE_PACKAGES"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
