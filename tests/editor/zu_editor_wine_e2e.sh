#!/usr/bin/env bash
# zu_editor_wine_e2e.sh [--quick] WINE_SH ZU_EDITOR_EXE ZUTARVEL2_DLL LINUX_ZU_EDITOR
#     LINUX_ZUTARVEL2 COMPARE_PICTURES OUT_DIR
# ZuTarvel2's Windows editor in the Windows zu-editor under Wine, worked by a user at the
# display (xdotool): its picture shows the layout of the Linux panel (both saved to OUT_DIR),
# clicks and drags reach the effect as the automation that zu-editor prints, the value dialog
# and the help window open and close, and the editor opens again after it was closed. With
# --quick: the picture and one click only (for slow Wine set-ups). All Wine runs share one
# prefix. Run on a display of its own (with_xvfb.sh). ZU_WINE_WAIT: seconds to wait for a
# window (60 by default).
set -euo pipefail
quick=0
if [ "$1" = --quick ]; then
    quick=1
    shift
fi
wine=$1 editor=$2 tarvel=$3 linux_editor=$4 linux_tarvel=$5 compare=$6 out=$7
wait_limit=${ZU_WINE_WAIT:-60}
command -v xdotool >/dev/null || { echo "missing: xdotool" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

x() { timeout 10 xdotool "$@"; }
window() { timeout "$wait_limit" xdotool search --sync --onlyvisible --limit 1 --name "^$1\$"; }
click() { x mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
# Whether the window with that title is gone within five seconds (Wine without a window
# manager waits up to a second for the display to take a closed window away).
gone() {
    for _ in $(seq 50); do
        x search --onlyvisible --name "^$1\$" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}
# Waits until zu-editor has printed a line matching the pattern.
expect_line() {
    for _ in $(seq $((wait_limit * 10))); do grep -qE "$1" "$work/out" && return 0; sleep 0.1; done
    fail "no line matching '$1' in:"
    cat "$work/out" >&2
}
# Starts zu-editor.exe on the DLL (Wine reads Z: as the root of this machine's files).
start_editor() {
    "$wine" --display "$editor" "Z:$tarvel" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    host=$(window "zu-editor: Z:$tarvel") || { fail "no host window"; exit 1; }
}
# Closes the host window as a user does (Alt+F4); zu-editor then closes the editor and ends.
close_editor() {
    x key --window "$host" alt+F4
    wait "$pid" || fail "zu-editor ended with $?"
    pid=
    cat "$work/out" "$work/err"
}

mkdir -p "$out"
# The Linux panel, for the layout.
"$linux_editor" "$linux_tarvel" --screenshot "$out/zu-editor-linux.png" --seconds 2 >/dev/null

started=$(date +%s)
start_editor --screenshot "Z:$out/zu-editor-windows.png"
for _ in $(seq $((wait_limit * 10))); do [ -s "$out/zu-editor-windows.png" ] && break; sleep 0.1; done
echo "the panel was shown $(($(date +%s) - started)) s after zu-editor.exe was started"
"$compare" "$out/zu-editor-windows.png" "$out/zu-editor-linux.png" ||
    fail "the Windows panel does not show the Linux panel's layout"

# "Exp. Down", the last of the waveform list's seven items of 14 pixels.
click "$host" 26 146
expect_line '^automate 0 0\.600000 '

if [ "$quick" = 0 ]; then
    # The mix knob (at the top end for the default program) dragged down, then up past the
    # top: the mouse stays with the knob outside the window.
    x mousemove --window "$host" 248 83 mousedown 1
    for y in 120 60 30 5; do sleep 0.15; x mousemove --window "$host" 248 $y; done
    sleep 0.3
    x mouseup 1
    sleep 0.3
    grep '^automate 4 ' "$work/out" >"$work/mix" || true
    [ "$(wc -l <"$work/mix")" -ge 4 ] || fail "mix drag: $(cat "$work/mix")"
    [ "$(tail -n 3 "$work/mix" | grep -c '^automate 4 1\.000000 ')" -eq 3 ] ||
        fail "the moves past the top end did not all send 1.0: $(cat "$work/mix")"
    head -n 1 "$work/mix" | grep -q '^automate 4 1\.000000 ' && fail "the move down sent 1.0"

    # The threshold's value text opens the dialog: Clear, 5, 0, 0, Enter.
    click "$host" 201 242
    dialog=$(window "Threshold in samples") || fail "no value dialog"
    for key in "128 52" "52 84" "20 148" "20 148" "128 116"; do
        click "$dialog" $key
    done
    expect_line '^automate 3 0\.499499 '
    gone "Threshold in samples" || fail "the dialog stayed open"

    # Help/About opens the help window; its OK button closes it.
    click "$host" 280 24
    help=$(window "Help") || fail "no help window"
    click "$help" 221 297
    gone Help || fail "the help window stayed open"
fi
close_editor

if [ "$quick" = 0 ]; then
    # Opened again: "Sine", the first item, sends 0.
    start_editor
    click "$host" 26 62
    expect_line '^automate 0 0\.000000 '
    close_editor
fi
[ "$failures" -eq 0 ]
