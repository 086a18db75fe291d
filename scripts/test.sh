#!/usr/bin/env bash
# test.sh [STEP ...]: installs what the steps need, then runs the test steps in test.d/ (all of
# them, or the named ones: native, sanitizers, fuzz, threads, linux-i686, windows,
# package) in order and sums up.
set -euo pipefail
cd "$(dirname "$0")/.."

steps=()
for arg in "$@"; do
    case $arg in
    -h | --help)
        echo "usage: scripts/test.sh [STEP ...]"
        echo "Runs the test steps, all of them or the named ones:"
        for step in scripts/test.d/*.sh; do
            name=${step##*/}; name=${name#*-}; name=${name%.sh}
            printf '  %-11s %s\n' "$name" "$(sed -n '1s/^# //p' "$step")"
        done
        exit 0 ;;
    *)
        found=(scripts/test.d/*-"$arg".sh)
        if [ ! -e "${found[0]}" ]; then
            echo "test.sh: no test step '$arg' (see scripts/test.sh --help)" >&2
            exit 2
        fi
        steps+=("${found[0]}") ;;
    esac
done
[ ${#steps[@]} -gt 0 ] || steps=(scripts/test.d/*.sh)

# Each step names the package lists it needs on a line "# needs: LIST ..."; a step without one
# gets them all.
if grep -L '^# needs: ' "${steps[@]}" | grep -q .; then
    scripts/setup.sh
else
    mapfile -t lists < <(sed -n 's/^# needs: //p' "${steps[@]}" | tr ' ' '\n' | sed '/^$/d' | sort -u)
    scripts/setup.sh "${lists[@]}"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for step in "${steps[@]}"; do
    echo "=== ${step##*/}"
    bash "$step" 2>&1 | tee -a "$log"
done
# Every ctest run ends with "N% tests passed, F tests failed out of T"; a step that checks
# without ctest ends with "STEP: N passed, F failed".
awk '/tests failed out of/ { failed += $4; total += $NF }
     /^[a-z0-9-]+: [0-9]+ passed, [0-9]+ failed$/ { failed += $4; total += $2 + $4 }
     END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$log"
