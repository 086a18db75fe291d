# panel_user.sh, sourced by the end-to-end scripts: a user at a display (xdotool) working
# ZuTarvel2's panel inside zu-editor, whose standard output goes to $work/out. It brings the
# work folder (script_support.sh); the sourcing script sets pid while zu-editor runs.
# WAIT_SECONDS bounds every wait (10 by default); SCALE is the panel's scale (1 by default): the
# points below are the 1x ones, scaled.
source "$(dirname "${BASH_SOURCE[0]}")/../../toolkit/tests/script_support.sh"
need xdotool
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

x() { timeout 10 xdotool "$@"; }
# A 1x coordinate at the panel's scale, rounded.
p() { awk -v n="$1" -v s="${SCALE:-1}" 'BEGIN { printf "%d", n * s + 0.5 }'; }
window() { timeout "${WAIT_SECONDS:-10}" xdotool search --sync --onlyvisible --limit 1 --name "^$1\$"; }
click() { x mousemove --window "$1" "$(p "$2")" "$(p "$3")" click 1; sleep 0.2; }
# Whether the window with that title leaves the display in time (a window closed under Wine
# without a window manager takes up to a second).
gone() {
    for _ in $(seq $((${WAIT_SECONDS:-10} * 10))); do
        x search --onlyvisible --name "^$1\$" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}
# Waits until zu-editor has printed a line matching the pattern.
expect_line() {
    for _ in $(seq $((${WAIT_SECONDS:-10} * 10))); do
        grep -qE "$1" "$work/out" && return 0
        sleep 0.1
    done
    fail "no line matching '$1' in:"
    cat "$work/out" >&2
}

# "Exp. Down", the last of the waveform list's seven items of 14 pixels.
pick_last_waveform() {
    click "$1" 26 146
    expect_line '^automate 0 0\.600000 '
}

# The mix knob (at the top end for the default program) dragged down, then up past the top.
drag_mix() {
    x mousemove --window "$1" "$(p 248)" "$(p 83)" mousedown 1
    for y in 120 60 30 5; do
        sleep 0.15
        x mousemove --window "$1" "$(p 248)" "$(p $y)"
    done
    sleep 0.3
    x mouseup 1
    sleep 0.3
    grep '^automate 4 ' "$work/out" >"$work/mix" || true
    [ "$(wc -l <"$work/mix")" -ge 4 ] || fail "mix drag: $(cat "$work/mix")"
    [ "$(tail -n 3 "$work/mix" | grep -c '^automate 4 1\.000000 ')" -eq 3 ] ||
        fail "the moves past the top end did not all send 1.0: $(cat "$work/mix")"
    if head -n 1 "$work/mix" | grep -q '^automate 4 1\.000000 '; then
        fail "the move down sent 1.0"
    fi
}

# The threshold's value text opens the dialog: Clear, 5, 0, 0, Enter.
enter_threshold() {
    local dialog key
    click "$1" 201 242
    dialog=$(window "Threshold in samples") || { fail "no value dialog"; return; }
    for key in "128 52" "52 84" "20 148" "20 148" "128 116"; do
        click "$dialog" $key
    done
    expect_line '^automate 3 0\.499499 '
    gone "Threshold in samples" || fail "the dialog stayed open"
}

# Help/About opens the help window; its OK button closes it.
open_and_close_help() {
    local help
    click "$1" 280 24
    help=$(window "Help") || { fail "no help window"; return; }
    click "$help" 221 297
    gone Help || fail "the help window stayed open"
}
