#!/usr/bin/env bash
# zu_editor_e2e.sh ZU_EDITOR ZUTARVEL2 OTHER_PLUGIN SCREENSHOT: a user at a display (xdotool)
# works ZuTarvel2's panel and a third-party plug-in's editor inside zu-editor; the automation
# that zu-editor prints is checked. Run on a display of its own (with_xvfb.sh).
set -euo pipefail
editor=$1 tarvel=$2 other=$3 screenshot=$4
source "$(dirname "$0")/panel_user.sh"
need "$editor"
mkdir -p "$(dirname "$screenshot")"

# ZuTarvel2: the panel fills the host window at its top-left corner.
"$editor" "$tarvel" --screenshot "$screenshot" >"$work/out" 2>"$work/err" &
pid=$!
host=$(window "zu-editor: $tarvel") || { cat "$work/err" >&2; fail "no zu-editor window"; exit 1; }
wait_for_file "$screenshot" 5 || fail "no screenshot"
# The PNG header's width and height.
[ "$(od -An -tx1 -j16 -N8 "$screenshot" | tr -d ' \n')" = "000001390000010d" ] ||
    fail "the screenshot is not 313 x 269"

pick_last_waveform "$host"
drag_mix "$host"
enter_threshold "$host"
open_and_close_help "$host"
kill "$pid"
wait "$pid" || fail "zu-editor ended with $?"
pid=
cat "$work/out" "$work/err"

# A third-party plug-in: a knob of its editor dragged upward sends its automation.
if [ "$other" != none ]; then
    "$editor" "$other" >"$work/out" 2>"$work/err" &
    pid=$!
    host=$(window "zu-editor: $other")
    sleep 1
    x mousemove --window "$host" 88 300 mousedown 1
    for y in 295 285 275; do sleep 0.15; x mousemove --window "$host" 88 $y; done
    sleep 0.2
    x mouseup 1
    expect_line '^automate 4 .* name "Low-Mid Freq" '
    [ "$(grep -c '^automate 4 ' "$work/out")" -ge 3 ] || fail "third-party: $(cat "$work/out")"
    kill "$pid"
    wait "$pid" || fail "zu-editor ended with $? on $other"
    pid=
    cat "$work/out"
fi
[ "$failures" -eq 0 ]
