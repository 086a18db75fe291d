#!/usr/bin/env bash
# test.sh's command line: --help names every step, an unknown step is a usage error, and the
# native step needs neither Wine nor foreign architectures.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
fail() { echo "FAILED: $*" >&2; exit 1; }

help=$("$scripts/test.sh" --help)
for step in "$scripts"/test.d/*.sh; do
    name=${step##*/}; name=${name#*-}; name=${name%.sh}
    grep -q "^  $name " <<<"$help" || fail "--help does not name the step '$name'"
    grep -q '^# needs: ' "$step" || fail "${step##*/} names no package lists (# needs:)"
done
status=0; "$scripts/test.sh" no-such-step 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "an unknown step exits $status, not 2"
for list in $(sed -n 's/^# needs: //p' "$scripts"/test.d/*-native.sh); do
    if grep -Eq 'wine|:i386|mingw|qemu' "$scripts/packages/$list.list"; then
        fail "the native step needs $list.list, which holds Wine or foreign packages"
    fi
done
echo "test.sh: ok"
