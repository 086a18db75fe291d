#!/usr/bin/env bash
# zu_editor_scale_e2e.sh ZU_EDITOR ZUTARVEL2 ZU_PANEL_PICTURE COMPARE_PICTURES OUT_DIR: a user at
# a display (xdotool) works ZuTarvel2's panel in zu-editor with the wheel, Shift, a double
# click and the keyboard, checking the automation and the gesture messages zu-editor prints;
# then zu-editor states the scales 1.5 and 2: the sizes, the picture (its layout against the
# panel drawn at 2 without a display), and clicks, a drag, the value dialog and the help window
# at 2. Pictures go to OUT_DIR. Run on a display of its own (with_xvfb.sh).
set -euo pipefail
editor=$1 tarvel=$2 picture=$3 compare=$4 out=$5
source "$(dirname "$0")/panel_user.sh"
need awk "$editor" "$picture" "$compare"
mkdir -p "$out"

start_editor() {
    "$editor" "$tarvel" "$@" >>"$work/out" 2>"$work/err" &
    pid=$!
    host=$(window "zu-editor: $tarvel") || { cat "$work/err" >&2; fail "no zu-editor window"; exit 1; }
    sleep 0.5
}
stop_editor() {
    kill "$pid"
    wait "$pid" || fail "zu-editor ended with $?"
    pid=
    cat "$work/out" "$work/err"
}
# A PNG file's width x height, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
# Waits for zu-editor's screenshot, then checks its size.
expect_picture() {
    wait_for_file "$1" 5 || { fail "no picture $1"; return; }
    [ "$(png_size "$1")" = "$2" ] || fail "$1 is $(png_size "$1"), not $2"
}
geometry() { x getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'; }
# The lines zu-editor printed for one parameter's gestures, in order, then forgotten.
heard() {
    sleep 0.6 # a burst of notches ends after a pause
    grep -E "^(begin-edit|end-edit|automate) $1( |$)" "$work/out" | cut -d' ' -f1-3 | tr '\n' ';'
    : >"$work/out"
}
expect_heard() {
    local got
    got=$(heard "$1")
    [ "$got" = "$2" ] || fail "$3: heard '$got', expected '$2'"
}

# At 1x. The wheel over the mix slider (at its top): two notches down, one gesture.
start_editor
x mousemove --window "$host" 248 150 click 5 click 5
expect_heard 4 "begin-edit 4;automate 4 0.990000;automate 4 0.980000;end-edit 4;" "wheel"
# With Shift a notch is a tenth.
x mousemove --window "$host" 248 150 keydown shift click 4 keyup shift
expect_heard 4 "begin-edit 4;automate 4 0.981000;end-edit 4;" "wheel with Shift"
# The wheel over the waveform list moves the selection.
x mousemove --window "$host" 40 100 click 5
expect_heard 0 "begin-edit 0;automate 0 0.100000;end-edit 0;" "wheel on the list"
# The volume knob (0.5: Top 103) dragged 20 pixels down with Shift: two pixels' steps.
x mousemove --window "$host" 288 154 keydown shift mousedown 1
sleep 0.1
x mousemove --window "$host" 288 164
sleep 0.1
x mousemove --window "$host" 288 174 mouseup 1 keyup shift
expect_heard 5 "begin-edit 5;automate 5 0.492958;automate 5 0.485915;end-edit 5;" "Shift-drag"
# A double click on the knob (now at Top 105) restores the default.
x mousemove --window "$host" 288 156 click --repeat 2 --delay 80 1
expect_heard 5 "begin-edit 5;end-edit 5;begin-edit 5;automate 5 0.500000;end-edit 5;" \
    "double click"
# The keyboard. The click on the volume knob focused that slider; in the form's tab order
# (list, threshold, mix, volume, transpose, distortion) three Tabs reach the list: Down. Tab to
# the threshold: Up twice; Tab to the mix: Page Down; Shift+Tab twice back to the list: End.
x mousemove --window "$host" 150 20 click 1
sleep 0.3 # the click gives the panel the keyboard at the next idle call
x key Tab Tab Tab Down
expect_heard 0 "begin-edit 0;automate 0 0.200000;end-edit 0;" "Down on the list"
x key Tab Up Up
expect_heard 3 "begin-edit 3;automate 3 0.010000;end-edit 3;begin-edit 3;automate 3 0.020000;end-edit 3;" \
    "Up on the threshold"
x key Tab Page_Down
expect_heard 4 "begin-edit 4;automate 4 0.881000;end-edit 4;" "Page Down on the mix"
x key shift+Tab shift+Tab End
expect_heard 0 "begin-edit 0;automate 0 0.600000;end-edit 0;" "End on the list"
stop_editor

# At 1.5: 470 x 404.
start_editor --scale 1.5 --screenshot "$out/zu-editor-1.5x.png"
grep -q '^zu-editor: effEditGetRect 0 0 404 470$' "$work/err" || fail "the rectangle at 1.5"
expect_picture "$out/zu-editor-1.5x.png" 470x404
[ "$(geometry "$host")" = 470x404 ] || fail "the window at 1.5 is $(geometry "$host")"
stop_editor

# At 2: 626 x 538, fully drawn as the panel drawn without a display; the controls where they
# are drawn.
"$picture" "$work/headless-2x.png" --scale 2 >/dev/null
start_editor --scale 2 --screenshot "$out/zu-editor-2x.png"
grep -q '^zu-editor: effEditGetRect 0 0 538 626$' "$work/err" || fail "the rectangle at 2"
expect_picture "$out/zu-editor-2x.png" 626x538
[ "$(geometry "$host")" = 626x538 ] || fail "the window at 2 is $(geometry "$host")"
"$compare" "$out/zu-editor-2x.png" "$work/headless-2x.png" ||
    fail "the panel at 2 is not the one drawn without a display"
SCALE=2
pick_last_waveform "$host"
drag_mix "$host"
click "$host" 201 242
dialog=$(window "Threshold in samples") || fail "no value dialog at 2"
[ "$(geometry "$dialog")" = 476x336 ] || fail "the value dialog at 2 is $(geometry "$dialog")"
for key in "128 52" "52 84" "20 148" "20 148" "128 116"; do
    click "$dialog" $key
done
expect_line '^automate 3 0\.499499 '
gone "Threshold in samples" || fail "the dialog stayed open"
click "$host" 280 24
help=$(window Help) || fail "no help window at 2"
[ "$(geometry "$help")" = 888x630 ] || fail "the help window at 2 is $(geometry "$help")"
click "$help" 221 297
gone Help || fail "the help window stayed open"
grep 'picture complete' "$work/err" | sed 's/^zu-editor: /at 2: /'
stop_editor
[ "$failures" -eq 0 ]
