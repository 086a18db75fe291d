#!/usr/bin/env bash
# with_xvfb.sh COMMAND [ARG ...]: runs COMMAND on a virtual display of its own (Xvfb picks a
# free display number) and stops the display afterwards. Fails when Xvfb is missing.
set -euo pipefail
source "$(dirname "$0")/script_support.sh"
need Xvfb
# -noreset: otherwise the server resets when its last client leaves and refuses the next
# client for a moment.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
pid=$!
if ! wait_for_file "$work/display" 10; then
    echo "with_xvfb.sh: Xvfb did not start" >&2
    cat "$work/log" >&2
    exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")" "$@"
