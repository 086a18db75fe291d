#!/usr/bin/env bash
# zu_editor_e2e.sh ZU_EDITOR ZUTARVEL2 OTHER_PLUGIN SCREENSHOT: a user at a display (xdotool)
# works ZuTarvel2's panel and a third-party plug-in's editor inside zu-editor; the automation
# that zu-editor prints is checked. Run on a display of its own (with_xvfb.sh).
set -euo pipefail
editor=$1 tarvel=$2 other=$3 screenshot=$4
for tool in xdotool "$editor"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

x() { timeout 10 xdotool "$@"; }
window() { x search --sync --onlyvisible --limit 1 --name "^$1\$"; }
click() { x mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }
# Waits until zu-editor has printed a line matching the pattern, up to five seconds.
expect_line() {
    for _ in $(seq 50); do grep -qE "$1" "$work/out" && return 0; sleep 0.1; done
    fail "no line matching '$1' in:"; cat "$work/out" >&2
}

# ZuTarvel2: the panel fills the host window at its top-left corner.
"$editor" "$tarvel" --screenshot "$screenshot" >"$work/out" 2>"$work/err" &
pid=$!
host=$(window "zu-editor: $tarvel")
for _ in $(seq 50); do [ -s "$screenshot" ] && break; sleep 0.1; done
[ -s "$screenshot" ] || fail "no screenshot"
# The PNG header's width and height.
[ "$(od -An -tx1 -j16 -N8 "$screenshot" | tr -d ' \n')" = "000001390000010d" ] ||
    fail "the screenshot is not 313 x 269"

# "Exp. Down", the last of the waveform list's seven items of 14 pixels.
click "$host" 26 146
expect_line '^automate 0 0\.600000 '

# The mix knob (at the top end for the default program) dragged down, then up past the top.
x mousemove --window "$host" 248 83 mousedown 1
for y in 120 60 30 5; do sleep 0.15; x mousemove --window "$host" 248 $y; done
sleep 0.3
x mouseup 1
sleep 0.3
grep '^automate 4 ' "$work/out" >"$work/mix" || true
[ "$(wc -l <"$work/mix")" -ge 4 ] || fail "mix drag: $(cat "$work/mix")"
[ "$(tail -n 3 "$work/mix" | grep -c '^automate 4 1\.000000 ')" -eq 3 ] ||
    fail "the moves past the top end did not all send 1.0: $(cat "$work/mix")"
head -n 1 "$work/mix" | grep -q '^automate 4 1\.000000 ' &&
    fail "the move down sent 1.0"

# The threshold's value text opens the dialog: Clear, 5, 0, 0, Enter.
click "$host" 201 242
dialog=$(window "Threshold in samples")
for key in "128 52" "52 84" "20 148" "20 148" "128 116"; do
    click "$dialog" $key
done
expect_line '^automate 3 0\.499499 '
x search --onlyvisible --name '^Threshold in samples$' >/dev/null && fail "the dialog stayed open"

# Help/About opens the help window; its OK button closes it.
click "$host" 280 24
help=$(window "Help")
click "$help" 221 297
sleep 0.3
x search --onlyvisible --name '^Help$' >/dev/null && fail "the help window stayed open"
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
