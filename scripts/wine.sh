#!/usr/bin/env bash
# wine.sh [--display] PROGRAM.exe [ARG ...]: runs a Windows program under Wine, a 64-bit one
# with wine64 and a 32-bit one with Debian's wine32, bounded by a timeout (ZU_WINE_TIMEOUT
# seconds, 900 by default). Exits with the program's status.
#
# The prefix is WINEPREFIX when that is set (made on first use and kept, so that several runs
# share one start-up), otherwise a fresh one made for this run and removed after it. A 32-bit
# and a 64-bit program cannot share a prefix. Without --display the program gets no X display
# (console programs); with it, Wine uses DISPLAY.
#
# A new prefix holds only the drives: Wine loads its own DLLs from where it is installed and
# needs none of the set-up that wineboot does (registry, services). On a machine that cannot
# run 32-bit x86 programs, Wine's 32-bit loader and server run under qemu-i386: a private copy
# of the loader finds a preloader and a server beside it that start the real ones under the
# emulator, for this run and the processes it starts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
limit=${ZU_WINE_TIMEOUT:-900}
display=0
if [ "${1:-}" = --display ]; then
    display=1
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--display] PROGRAM.exe [ARG ...]" >&2; exit 2; }

work=$(mktemp -d)
server=(wineserver)
cleanup() {
    timeout 120 "${server[@]}" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=${WINEPREFIX:-$work/prefix}
if [ ! -e "$WINEPREFIX/dosdevices/c:" ]; then
    mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/windows/system32"
    ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
    ln -s / "$WINEPREFIX/dosdevices/z:"
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="wineboot.exe=d"
# Lets Wine load its own DLLs without copies of them in the prefix's system folder.
export WINEBOOTSTRAPMODE=1
[ "$display" = 1 ] || unset DISPLAY

# The machine field of the PE header tells 64-bit (0x8664) from 32-bit (0x14c) programs.
pe_offset=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
machine=$(od -An -t x2 -j $((pe_offset + 4)) -N 2 "$1" | tr -d ' ')
if [ "$machine" = 8664 ]; then
    loader=(/usr/lib/wine/wine64)
    server=(/usr/lib/wine/wineserver64)
    export WINESERVER=/usr/lib/wine/wineserver64
else
    emulator=$("$here/i386-emulator.sh")
    if [ -z "$emulator" ]; then
        # The 32-bit server keeps the prefix 32-bit, also where wine64 is installed.
        loader=(/usr/lib/wine/wine)
        server=(/usr/lib/wine/wineserver32)
        export WINESERVER=/usr/lib/wine/wineserver32
    else
        # The loader looks for wine-preloader and wineserver in its own folder, and for its
        # libraries and data relative to it.
        lib=$work/lib
        mkdir -p "$lib/wine" "$lib/i386-linux-gnu" "$work/share"
        cp /usr/lib/wine/wine "$lib/wine/wine"
        ln -s /usr/lib/i386-linux-gnu/wine "$lib/i386-linux-gnu/wine"
        ln -s /usr/share/wine "$work/share/wine"
        printf '#!/bin/sh\nloader=$1\nshift\nexec %s -0 "$loader" "$loader" "$@"\n' "$emulator" \
            >"$lib/wine/wine-preloader"
        printf '#!/bin/sh\nexec %s /usr/lib/wine/wineserver32 "$@"\n' "$emulator" \
            >"$lib/wine/wineserver"
        chmod +x "$lib/wine/wine-preloader" "$lib/wine/wineserver"
        export WINELOADERNOEXEC=1
        loader=("$emulator" "$lib/wine/wine")
        server=("$lib/wine/wineserver")
    fi
fi

status=0
timeout --kill-after=30 "$limit" "${loader[@]}" "$@" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "wine.sh: $1 did not finish within $limit seconds" >&2
fi
exit "$status"
