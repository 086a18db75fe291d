#!/usr/bin/env bash
# jalv_panel_test.sh BUILD_DIR SCREENSHOT: ZuTarvel2's panel in Debian's jalv, a real LV2 host,
# on a display of its own (with_xvfb.sh) with JACK's dummy driver. In jalv.gtk3 the panel sits
# inside jalv's window at its fixed size (the screenshot is kept); a control jalv sets shows in
# the panel; a click on a waveform is what jalv saves as a preset of its own. The console jalv (-s) shows the panel in a window of its own through the
# show interface, where a click works the same.
set -euo pipefail
build=$(cd "$1" && pwd) screenshot=$2
for tool in jackd jack_wait jalv jalv.gtk3 xdotool xwininfo xprop import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
# jalv saves its presets under the home folder.
export LV2_PATH=$build/lv2 JACK_DEFAULT_SERVER=zu-lv2-test-$$ JACK_NO_AUDIO_RESERVATION=1
export HOME=$work/home
mkdir -p "$HOME"
uri=urn:zu-plugins:lv2:ZuTarvel2
pids=()
# Stops a program; jalv.gtk3 may not end on SIGTERM while it shows a dialog.
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
finish() {
    for p in "${pids[@]}"; do stop "$p"; done
    rm -rf "$work"
}
trap finish EXIT
failures=0
# A failure also keeps a picture of the display beside the screenshot.
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
    import -window root "${screenshot%.png}-failure-$failures.png" || true
}
x() { timeout 10 xdotool "$@"; }

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$work/jackd" 2>&1 &
pids+=($!)
timeout 10 jack_wait -w >/dev/null 2>&1 || { cat "$work/jackd" >&2; echo "FAILED: no JACK server"; exit 1; }

# The panel's window: the one window of the panel's size under `top`, the deepest if several.
panel_in() {
    xwininfo -children -tree -id "$1" | awk '/ 313x269\+/ { id = $1 } END { print id }'
}
# The colour of a pixel of the display as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
# The index of the highlighted item of the waveform list (seven items of 14 pixels from y 63),
# or none: the item whose right end is dark.
selected_waveform() {
    local geometry ox oy i colour
    geometry=$(xwininfo -id "$1")
    ox=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
    oy=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
    for i in 0 1 2 3 4 5 6; do
        colour=$(pixel $((ox + 80)) $((oy + 63 + 14 * i)))
        [ $((16#${colour:1:2} + 16#${colour:3:2} + 16#${colour:5:2})) -lt 300 ] && { echo "$i"; return; }
    done
    echo none
}
# Waits until the panel highlights the item, up to 10 s.
expect_waveform() {
    local seen
    for _ in $(seq 100); do
        seen=$(selected_waveform "$1")
        [ "$seen" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$3: the panel shows waveform $seen, not $2"
    tail -n 20 "$work"/gtk "$work"/console 2>/dev/null >&2 || true
}
# Opens jalv.gtk3's Presets menu, waits for its window and clicks the item at height `y` in
# it, until `done` (a command) succeeds: three tries, for a menu that does not open.
menu_item() {
    local try before popup
    for try in 1 2 3; do
        before=$(x search --onlyvisible --class jalv.gtk3 | sort)
        x mousemove --window "$1" 70 12 click 1
        popup=
        for _ in $(seq 50); do
            popup=$(comm -13 <(echo "$before") <(x search --onlyvisible --class jalv.gtk3 | sort))
            [ -n "$popup" ] && break
            sleep 0.1
        done
        if [ -n "$popup" ]; then
            sleep 0.3
            x mousemove --window "$(head -n 1 <<<"$popup")" 70 "$2" click 1
            "${@:3}" && return 0
        fi
        x key Escape
        sleep "$try"
    done
    return 1
}
# jalv.gtk3: the panel embedded in jalv's window.
stdbuf -oL jalv.gtk3 --print-controls --control waveform=4 "$uri" >"$work/gtk" 2>&1 &
pids+=($!)
top=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^Zu Tarvel²') ||
    { cat "$work/gtk" >&2; echo "FAILED: no jalv.gtk3 window"; exit 1; }
sleep 1
panel=$(panel_in "$top")
if [ -z "$panel" ]; then
    fail "no window of 313 x 269 inside jalv.gtk3's window"
    xwininfo -children -tree -id "$top" >&2
else
    xprop -id "$panel" WM_NORMAL_HINTS | grep -q 'minimum size: 313 by 269' &&
        xprop -id "$panel" WM_NORMAL_HINTS | grep -q 'maximum size: 313 by 269' ||
        fail "the panel's WM_NORMAL_HINTS do not fix its size: $(xprop -id "$panel" WM_NORMAL_HINTS)"
    mkdir -p "$(dirname "$screenshot")"
    import -window "$top" "$screenshot"
    # The control jalv set on its command line: Saw Down.
    expect_waveform "$panel" 4 "jalv.gtk3 with waveform=4 set by jalv"
    x mousemove --window "$panel" 40 $((63 + 14 * 3)) click 1
    expect_waveform "$panel" 3 "jalv.gtk3 after a click on Saw Up"
    # Presets, Save Preset... (the first item): the name in the dialog, saved in the home folder.
    if menu_item "$top" 12 timeout 5 xdotool search --sync --onlyvisible --limit 1 \
        --name '^Save Preset$' >/dev/null; then
        # The keys to the dialog: a click on the panel gave it the keyboard.
        dialog=$(x search --onlyvisible --limit 1 --name '^Save Preset$')
        x windowfocus "$dialog"
        sleep 0.5
        x type --delay 20 clicked
    fi
    # Return again while the dialog stays: the first may only close the name's completion.
    saved=
    for i in $(seq 40); do
        [ $((i % 10)) -eq 1 ] && x key Return
        sleep 0.1
        saved=$(find "$HOME" -name clicked.ttl)
        [ -n "$saved" ] && break
    done
    if [ -z "$saved" ]; then
        fail "jalv.gtk3 saved no preset"
    else
        tr -d '\n\t ' <"$saved" | grep -q 'lv2:symbol"waveform";pset:value3.0' ||
            fail "jalv.gtk3 saved another waveform than Saw Up: $(cat "$saved")"
    fi
fi
stop "${pids[-1]}"
unset 'pids[-1]'

# The console jalv: the panel in a window of its own.
jalv -s "$uri" </dev/null >"$work/console" 2>&1 &
pids+=($!)
panel=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^Zu Tarvel II$') ||
    { cat "$work/console" >&2; echo "FAILED: no panel window from jalv -s"; exit 1; }
sleep 1
expect_waveform "$panel" 0 "jalv -s at the start"
x mousemove --window "$panel" 40 $((63 + 14 * 2)) click 1
expect_waveform "$panel" 2 "jalv -s after a click on Square"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]
