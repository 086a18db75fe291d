#!/usr/bin/env bash
# install.sh as a user runs it: a folder relative to where it is run, --remove, --help, errors.
# Argument: the build folder.
set -euo pipefail
install=$(cd "$(dirname "$0")/../../scripts" && pwd)/install.sh
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*" >&2; exit 1; }

"$install" --help | grep -q '^usage: scripts/install.sh' || fail "--help"
"$install" --build "$build" plugins/here >/dev/null
for plugin in "$build"/plugins/*.so; do
    cmp -s "$plugin" "plugins/here/${plugin##*/}" || fail "${plugin##*/} not copied to ./plugins/here"
done
touch plugins/here/Other.so
"$install" --build "$build" --remove plugins/here >/dev/null
[ "$(ls plugins/here)" = Other.so ] || fail "--remove left $(ls plugins/here) (only Other.so should stay)"

status=0; "$install" --bogus 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "an unknown option exits $status, not 2"
status=0; "$install" --build "$work/none" x 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "a build without plug-ins exits $status, not 1"
echo "install.sh: ok"
