#!/bin/bash
# Builds the packages again as scripts/package built them into FIRST_DIR, but
# from a copy of the tree at another path, with another umask, time zone,
# locale, home folder and number of jobs, and without the tests (the nocheck
# profile, which must not change what the packages hold). Every package, the
# source package included, must come out the same byte for byte.
# Usage: check-reproducible.sh SOURCE_DIR FIRST_DIR WORK_DIR
set -euo pipefail

source_dir=$1
first_dir=$2
work_dir=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

arch=$(dpkg --print-architecture)
first=$first_dir/$arch
[[ -f $(echo "$first"/*.dsc) ]] || fail "no first build in $first"

rm -rf "$work_dir"
# A deeper path, with another name at each level.
second_dir=$work_dir/elsewhere/with/another/name
home=$work_dir/home
mkdir -p "$second_dir" "$home"

[[ $(umask) == 0022 ]] && mask=0002 || mask=0022
[[ ${LC_ALL:-${LANG:-}} == C.UTF-8 ]] && locale=C || locale=C.UTF-8
echo "second build: umask $mask, TZ Pacific/Kiritimati, LC_ALL $locale, parallel=2, nocheck"
(
    umask "$mask"
    export TZ=Pacific/Kiritimati LC_ALL=$locale LANG=$locale HOME=$home
    export DEB_BUILD_OPTIONS="nocheck parallel=2" DEB_BUILD_PROFILES=nocheck
    LT_PACKAGE_DIR=$second_dir "$source_dir/scripts/package" >/dev/null 2>"$work_dir/package.log"
) || {
    tail -n 50 "$work_dir/package.log" >&2
    fail "the second build failed"
}
second=$second_dir/$arch

# The .changes and .buildinfo name the build's own path, date and options.
compared=0 differ=()
for file in "$first"/*.deb "$first"/*.dsc "$first"/*.tar.*; do
    name=$(basename "$file")
    [[ -f $second/$name ]] || fail "the second build made no $name"
    cmp --quiet "$file" "$second/$name" || differ+=("$name")
    compared=$((compared + 1))
done
((${#differ[@]} == 0)) || fail "differ between the builds: ${differ[*]}
(diffoscope $first/${differ[0]} $second/${differ[0]} shows how)"
echo "reproducible: $compared files the same in $first and $second"
rm -rf "$work_dir"
