#!/bin/bash
# scripts/run without a display: the message and status 1 come before anything
# is installed or built, and the xvfb-run command it suggests gives a display.
# Usage: run-without-display.sh SOURCE_DIR
set -euo pipefail

source_dir=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ ! -e /tmp/.X11-unix/X4711 ] || fail "display :4711 is in use"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Stand-ins that tell when scripts/run would install or build.
for tool in cmake apt-get dpkg-query sudo; do
    printf '#!/bin/sh\necho "%s ran" >&2\nexit 99\n' "$tool" >"$scratch/$tool"
    chmod +x "$scratch/$tool"
done

for display in ":4711" ""; do
    status=0
    output=$(env -u WAYLAND_DISPLAY DISPLAY="$display" PATH="$scratch:$PATH" \
        bash "$source_dir/scripts/run" 2>&1) || status=$?
    echo "$output"
    [ $status -eq 1 ] || fail "status $status with DISPLAY=\"$display\""
    grep -q "DISPLAY=\"$display\"" <<<"$output" || fail "the display tried is not named"
    if grep -q " ran$" <<<"$output"; then
        fail "it installed or built before it found no display"
    fi
done

hint=$(grep -o 'xvfb-run .* scripts/run$' <<<"$output") || fail "no xvfb-run command"
# The suggested server, with a program that shows what it got in place of ours.
eval "${hint% scripts/run} xwininfo -root" | grep -q 'Depth: 24' ||
    fail "'$hint' gives no 24-bit display"
echo "PASS"
