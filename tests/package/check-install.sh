#!/bin/bash
# Runs the package's autopkgtests on this machine: autopkgtest installs the
# package built into DEB_DIR with its tests' dependencies, as a user would, and
# runs debian/tests from the source package beside it (the program under Xvfb,
# the menu entry, metadata and manual page). Then the package is purged, and
# nothing of it may be left.
# Usage: check-install.sh DEB_DIR
# Exits with 77 (skipped) when it may not install packages, or when the
# machine already has linear-transform installed: that copy is left alone.
set -euo pipefail

deb_dir=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no single package in $deb_dir"
deb=$(realpath "${debs[0]}")
arch=$(dpkg-deb --field "$deb" Architecture)
dscs=("$deb_dir/$arch"/*.dsc)
[[ ${#dscs[@]} == 1 && -f ${dscs[0]} ]] || fail "no source package in $deb_dir/$arch"

sudo=()
if [[ $(id -u) != 0 ]]; then
    sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
    sudo=(sudo -n)
fi

# Test runs in other build trees of this machine install the same package:
# one at a time, so that none removes what another is checking.
lock=/tmp/linear-transform-install-test.lock
(umask 0 && : >>"$lock")
exec 9<"$lock"
flock --timeout 900 9 || fail "another install test held the lock for 15 minutes"

installed() { dpkg-query -W -f='${db:Status-Abbrev}' linear-transform 2>/dev/null | grep -q '^ii'; }
installed && skip "linear-transform is already installed on this machine"

export DEBIAN_FRONTEND=noninteractive
# Another install may hold dpkg's lock for a while; wait for it rather than fail.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 -y -q --no-install-recommends)
remove() {
    "${apt[@]}" purge linear-transform >/dev/null ||
        echo "FAIL: could not remove linear-transform again" >&2
}
trap remove EXIT
# null: the tests run on this machine itself, which autopkgtest cannot reset,
# so the package stays installed until it is purged below.
"${sudo[@]}" autopkgtest --no-built-binaries "$deb" "${dscs[0]}" -- null ||
    fail "autopkgtest $(basename "$deb") $(basename "${dscs[0]}")"
installed || fail "dpkg does not list linear-transform as installed"

trap - EXIT
files=$(dpkg-query --listfiles linear-transform | while read -r file; do
    [[ -d $file ]] || echo "$file"
done)
"${apt[@]}" purge linear-transform >/dev/null || fail "apt-get purge linear-transform"
installed && fail "linear-transform is still installed after the purge"
left=$(while read -r file; do [[ ! -e $file ]] || echo "$file"; done <<<"$files")
[[ -z $left ]] || fail "files left behind after the purge: $left"
echo "install OK: $(basename "$deb")"
