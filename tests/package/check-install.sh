#!/bin/bash
# Installs the package built into DEB_DIR with apt-get, as a user would, checks
# that the program, its manual page, menu entry, icon and metadata are where
# desktops look for them, and removes it again.
# Usage: check-install.sh DEB_DIR APP_ID
# Exits with 77 (skipped) when it may not install packages, or when the
# machine already has linear-transform installed: that copy is left alone.
set -euo pipefail

deb_dir=$1
app_id=$2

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
"${apt[@]}" install "$deb" || fail "apt-get install $deb"
installed || fail "dpkg does not list linear-transform as installed"

[[ $(command -v linear-transform) == /usr/bin/linear-transform ]] ||
    fail "linear-transform on the path is '$(command -v linear-transform || true)'"
[[ $(man -w linear-transform) == /usr/share/man/man1/linear-transform.1.gz ]] ||
    fail "man finds '$(man -w linear-transform 2>&1 || true)'"
man -P cat linear-transform 2>/dev/null | grep -q 'linear-transform - draw a triangle' ||
    fail "man linear-transform does not show the page"

entry=/usr/share/applications/$app_id.desktop
[[ -f $entry ]] || fail "no menu entry $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
icon=/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg
[[ -f $icon ]] || fail "the entry's icon $icon is not installed"
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || fail "no metadata $metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $app_id.desktop"

# The installed program starts with the libraries the package pulled in; it
# runs until it is stopped, so a timeout is success.
runtime=$(mktemp -d)
status=0
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 3 linear-transform || status=$?
rm -rf "$runtime"
[[ $status == 124 ]] || fail "the installed program ended with status $status on its own"

trap - EXIT
"${apt[@]}" purge linear-transform >/dev/null || fail "apt-get purge linear-transform"
installed && fail "linear-transform is still installed after the purge"
[[ ! -e /usr/bin/linear-transform && ! -e $entry && ! -e $metainfo ]] ||
    fail "files are left behind after the purge"
echo "install OK: $(basename "$deb")"
