#!/usr/bin/env bash
# zu_editor_wine_e2e.sh [--quick] WINE_SH ZU_EDITOR_EXE ZUTARVEL2_DLL LINUX_ZU_EDITOR
#     LINUX_ZUTARVEL2 COMPARE_PICTURES OUT_DIR
# ZuTarvel2's Windows editor in the Windows zu-editor under Wine, worked by a user at the
# display (xdotool): its picture shows the layout of the Linux panel (both saved to OUT_DIR),
# clicks and drags reach the effect as the automation that zu-editor prints, the value dialog
# and the help window open and close, and the editor opens again after it was closed, and, with
# the desktop at 192 dots per inch (Wine's LogPixels), the panel opens at twice its size. With
# --quick: the picture and one click only (for slow Wine set-ups). All Wine runs share one
# prefix. Run on a display of its own (with_xvfb.sh). ZU_WINE_WAIT: seconds to wait for a
# window or a line (60 by default).
set -euo pipefail
quick=0
if [ "$1" = --quick ]; then
    quick=1
    shift
fi
wine=$1 editor=$2 tarvel=$3 linux_editor=$4 linux_tarvel=$5 compare=$6 out=$7
WAIT_SECONDS=${ZU_WINE_WAIT:-60}
source "$(dirname "$0")/panel_user.sh"
export WINEPREFIX=$work/prefix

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
wait_for_file "$out/zu-editor-windows.png" "$WAIT_SECONDS" || fail "no picture of the panel"
echo "the panel was shown $(($(date +%s) - started)) s after zu-editor.exe was started"
"$compare" "$out/zu-editor-windows.png" "$out/zu-editor-linux.png" ||
    fail "the Windows panel does not show the Linux panel's layout"

pick_last_waveform "$host"
if [ "$quick" = 0 ]; then
    drag_mix "$host"
    enter_threshold "$host"
    open_and_close_help "$host"
fi
close_editor

if [ "$quick" = 0 ]; then
    # Opened again: "Sine", the first item, sends 0.
    start_editor
    click "$host" 26 62
    expect_line '^automate 0 0\.000000 '
    close_editor

    # The desktop at 192 dpi: the panel at 2, 626 x 538. (Its glyphs, drawn by GDI at twice the
    # size, differ from cairo's too much for the layout comparison at 1.)
    reg=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/reg.exe
    [ -e "$reg" ] || { fail "missing: $reg"; exit 1; }
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        "$wine" "$reg" add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
    done
    start_editor --screenshot "Z:$out/zu-editor-windows-192dpi.png"
    wait_for_file "$out/zu-editor-windows-192dpi.png" "$WAIT_SECONDS" ||
        fail "no picture of the panel at 192 dpi"
    [ "$(od -An -tx1 -j16 -N8 "$out/zu-editor-windows-192dpi.png" | tr -d ' \n')" = \
        "000002720000021a" ] || fail "at 192 dpi the panel is not 626 x 538"
    grep -q 'effEditGetRect 0 0 538 626' "$work/err" || fail "at 192 dpi the rectangle is not 626 x 538"
    close_editor
fi
[ "$failures" -eq 0 ]
