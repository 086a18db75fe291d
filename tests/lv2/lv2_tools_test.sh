#!/usr/bin/env bash
# lv2_tools_test.sh BUILD_DIR: the bundles in BUILD_DIR/lv2 as Debian's LV2 tools see them:
# lv2_validate finds no error in any Turtle file, lv2ls lists the four plug-ins, lv2info shows
# their ports, and lv2apply renders each at its defaults exactly as zu-render --block 1 renders
# the VST 2 file.
set -uo pipefail
build=$(cd "$1" && pwd)
export LV2_PATH=$build/lv2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() { # check NAME COMMAND...: one result
    if "${@:2}" >"$work/out" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
        sed 's/^/    /' "$work/out" | tail -20
    fi
}
plugins=(ZuTremolo ZuOverdrive ZuLoFi ZuTarvel2)
uri() { echo "urn:zu-plugins:lv2:$1"; }

validates() {
    lv2_validate "$build"/lv2/*.lv2/*.ttl >"$work/validate" 2>&1
    cat "$work/validate"
    grep -q '^Found 0 errors' "$work/validate" && ! grep -qi 'warning' "$work/validate"
}
check "lv2_validate on every Turtle file" validates

lists_the_four() {
    diff <(lv2ls | sort) <(for p in "${plugins[@]}"; do uri "$p"; done | sort)
}
check "lv2ls lists the four plug-ins" lists_the_four

# lv2info PLUGIN: the symbols of its ports in index order, and whether it reports a latency.
ports_of() {
    lv2info "$(uri "$1")" 2>&1 | sed -n 's/^\t\tSymbol: *//p' | tr '\n' ' '
}
shows_ports() { # shows_ports PLUGIN SYMBOL...
    local want="in_left in_right out_left out_right ${*:2} "
    [ "$(ports_of "$1")" = "$want" ] || { echo "ports: $(ports_of "$1")"; echo "want:  $want"; return 1; }
}
check "lv2info: ZuTremolo's ports" shows_ports ZuTremolo frequency depth waveform stereo enabled
check "lv2info: ZuOverdrive's ports" shows_ports ZuOverdrive drive depth volume enabled
check "lv2info: ZuLoFi's ports" shows_ports ZuLoFi bit_depth rate interpolate enabled
check "lv2info: ZuTarvel2's ports" shows_ports ZuTarvel2 waveform distortion transpose threshold \
    mix output_volume enabled latency
latency_reported() {
    lv2info "$(uri ZuTarvel2)" | grep -q 'Has latency: *yes, reported by port 11' &&
        lv2info "$(uri ZuTremolo)" | grep -q 'Has latency: *no'
}
check "lv2info: the latency port of ZuTarvel2 alone" latency_reported

# Two seconds of noise at 44100 Hz, 16-bit from a fixed seed, then as 32-bit float.
LC_ALL=C awk 'BEGIN {
    frames = 88200; bytes = frames * 4
    printf "RIFF"; le(36 + bytes, 4); printf "WAVEfmt "; le(16, 4); le(1, 2); le(2, 2)
    le(44100, 4); le(176400, 4); le(4, 2); le(16, 2); printf "data"; le(bytes, 4)
    s = 12345
    for (i = 0; i < frames * 2; i++) { s = (s * 1103515245 + 12345) % 2147483648; le(int(s / 65536) % 65536, 2) }
}
function le(v, n,   k) { for (k = 0; k < n; k++) { printf "%c", v % 256; v = int(v / 256) } }' \
    >"$work/noise16.wav"
sndfile-convert -float32 "$work/noise16.wav" "$work/noise.wav" >/dev/null

renders_as_vst2() {
    lv2apply -i "$work/noise.wav" -o "$work/$1-lv2.wav" "$(uri "$1")" &&
        "$build/bin/zu-render" "$build/plugins/$1.so" "$work/noise.wav" "$work/$1-vst2.wav" \
            --block 1 -q &&
        sndfile-cmp "$work/$1-lv2.wav" "$work/$1-vst2.wav"
}
for p in "${plugins[@]}"; do
    check "lv2apply renders $p as zu-render --block 1" renders_as_vst2 "$p"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
