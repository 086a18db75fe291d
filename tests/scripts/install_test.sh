#!/usr/bin/env bash
# install.sh as a user runs it: a folder relative to where it is run, --remove, --help, errors,
# and a program holding an installed file mapped while it is installed again.
# Arguments: the build folder, the hold_mapped program and the number of LV2 bundles it makes.
set -euo pipefail
install=$(cd "$(dirname "$0")/../../scripts" && pwd)/install.sh
build=$(cd "$1" && pwd)
hold_mapped=$2
bundles=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*" >&2; exit 1; }

"$install" --help | grep -q '^usage: scripts/install.sh' || fail "--help"
"$install" --build "$build" plugins/here >/dev/null
for plugin in "$build"/plugins/*.so; do
    cmp -s "$plugin" "plugins/here/${plugin##*/}" || fail "${plugin##*/} not copied to ./plugins/here"
done
installed=$(find plugins/here -maxdepth 1 -name '*.lv2' | wc -l)
[ "$installed" -eq "$bundles" ] || fail "$installed bundles installed, not $bundles: $(ls plugins/here)"
for bundle in "$build"/lv2/*.lv2; do
    [ -d "$bundle" ] || continue
    for file in "$bundle"/*; do
        cmp -s "$file" "plugins/here/${bundle##*/}/${file##*/}" ||
            fail "${bundle##*/}/${file##*/} not copied to ./plugins/here"
    done
done
touch plugins/here/Other.so
if [ "$bundles" -gt 0 ]; then
    touch plugins/here/ZuTremolo.lv2/mine.ttl
    kept=$(printf 'Other.so\nZuTremolo.lv2')
else
    kept=Other.so
fi
"$install" --build "$build" --remove plugins/here >/dev/null
[ "$(ls plugins/here)" = "$kept" ] ||
    fail "--remove left $(ls plugins/here) (only Other.so and a bundle with a file of its own should stay)"
if [ "$bundles" -gt 0 ]; then
    [ "$(ls plugins/here/ZuTremolo.lv2)" = mine.ttl ] ||
        fail "--remove left $(ls plugins/here/ZuTremolo.lv2) in a bundle (only mine.ttl should stay)"
fi

status=0; "$install" --bogus 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "an unknown option exits $status, not 2"
status=0; "$install" --build "$work/none" x 2>/dev/null || status=$?
[ $status -eq 1 ] || fail "a build without plug-ins exits $status, not 1"
# Installing over a file that a program has mapped (a host with the plug-in loaded) leaves that
# program's copy whole: the new file takes the name, the old one lives on until unmapped.
mkdir -p fake/plugins
head -c 200000 /dev/urandom >fake/plugins/ZuHeld.so
chmod 755 fake/plugins/ZuHeld.so
"$install" --build fake held >/dev/null
mkfifo holder-input
"$hold_mapped" held/ZuHeld.so <holder-input >holder-output &
holder=$!
exec 3>holder-input
for _ in $(seq 100); do grep -q mapped holder-output && break; sleep 0.1; done
grep -q mapped holder-output || fail "hold_mapped did not map the installed file"
head -c 50000 /dev/urandom >fake/plugins/ZuHeld.so
"$install" --build fake held >/dev/null
exec 3>&-
status=0; wait $holder || status=$?
[ $status -eq 0 ] || fail "the installed file changed under a program that had it mapped (exit $status)"
cmp -s fake/plugins/ZuHeld.so held/ZuHeld.so || fail "the new file is not in place"
[ -x held/ZuHeld.so ] || fail "the installed file lost its mode"
[ "$(ls -A held)" = ZuHeld.so ] || fail "temporary files left: $(ls -A held)"
echo "install.sh: ok"
