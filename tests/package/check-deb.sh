#!/bin/bash
# Builds the Debian package from a build tree and checks what installing it
# would put on a user's system.
# Usage: check-deb.sh CPACK BUILD_DIR SOURCE_DIR VERSION BINARY
set -euo pipefail

cpack=$1
build_dir=$2
source_dir=$3
version=$4
binary=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in dpkg dpkg-deb dpkg-shlibdeps file readelf; do
    # Without dpkg-shlibdeps CPack still succeeds, only with no Qt dependencies.
    command -v "$tool" >/dev/null || fail "$tool not found (apt-get install dpkg-dev file binutils)"
done
[[ -x $binary ]] || fail "$binary is not built"

scratch=$(mktemp -d "$build_dir/package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    {
        cat "$scratch/cpack.log" >&2
        fail "cpack failed"
    }

arch=$(dpkg --print-architecture)
deb=$scratch/out/linear-transform_${version}_${arch}.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == linear-transform ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Section) ]] || fail "no Section"
[[ -n $(field Description) ]] || fail "no Description"

# Package names only: alternatives split, version constraints dropped.
depends=$(field Depends | sed -E 's/\([^)]*\)//g; s/[,|]/\n/g' | tr -d ' \t' | sort -u)
echo "Depends: $(field Depends)"
for package in libqt6widgets6 libqt6gui6 libqt6core6 libmpfr6 libc6 libstdc++6 fonts-dejavu-core; do
    grep -qx "$package" <<<"$depends" || fail "Depends does not name $package"
done

# Exactly these files, with these modes, all owned by root.
listing=$(dpkg-deb --contents "$deb")
echo "$listing"
files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$listing" | sort)
expected=$(
    sort <<EOF
-rw-r--r-- root/root ./usr/share/applications/linear-transform.desktop
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/linear-transform.svg
-rwxr-xr-x root/root ./usr/bin/linear-transform
EOF
)
[[ $files == "$expected" ]] || fail "files in the package differ:
$(diff <(echo "$expected") <(echo "$files") || true)"
if awk '$1 ~ /^d/ && $2 != "root/root"' <<<"$listing" | grep -q .; then
    fail "a directory not owned by root"
fi

root=$scratch/root
dpkg-deb --extract "$deb" "$root"

program=$root/usr/bin/linear-transform
description=$(file --brief "$program")
[[ $description == ELF*executable* ]] || fail "usr/bin/linear-transform is '$description'"
[[ $description == *", stripped"* ]] || fail "usr/bin/linear-transform is not stripped"
if readelf --dynamic "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "usr/bin/linear-transform searches libraries outside the system's paths"
fi

entry=$root/usr/share/applications/linear-transform.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/linear-transform.svg
cmp "$source_dir/packaging/linear-transform.desktop" "$entry" || fail "desktop entry differs"
cmp "$source_dir/packaging/linear-transform.svg" "$icon" || fail "icon differs"

# The menu entry must start the packaged program and find the packaged icon.
exec_line=$(grep -m1 '^Exec=' "$entry")
read -r command _ <<<"${exec_line#Exec=}"
[[ -x $root/usr/bin/$command ]] || fail "$exec_line is not in usr/bin"
icon_line=$(grep -m1 '^Icon=' "$entry")
[[ ${icon_line#Icon=}.svg == "$(basename "$icon")" ]] || fail "$icon_line does not name the icon"

echo "package OK: $(basename "$deb")"
