#!/usr/bin/env bash
# lv2bench.sh [BUILD_DIR]: Debian's lv2bench on our four LV2 bundles and on Debian's LV2 peers
# of the same kinds (x42, LSP, DPF, swh), in one run: nanoseconds per frame at blocks of 64
# and 512 frames, the best of three runs of 441000 frames each; "skipped" where lv2bench
# cannot run the plug-in (one that requires a host feature).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
export LV2_PATH=$build/lv2:/usr/lib/lv2
ours=(urn:zu-plugins:lv2:ZuTremolo urn:zu-plugins:lv2:ZuOverdrive urn:zu-plugins:lv2:ZuLoFi
    urn:zu-plugins:lv2:ZuTarvel2)
peers=(
    http://gareus.org/oss/lv2/dpl#stereo         # x42 digital peak limiter
    http://gareus.org/oss/lv2/balance            # x42 stereo balance and gain
    http://lsp-plug.in/plugins/lv2/limiter_stereo
    http://lsp-plug.in/plugins/lv2/compressor_stereo
    http://distrho.sf.net/plugins/PingPongPan    # DPF: an LFO moving the level, as ZuTremolo
    http://distrho.sf.net/plugins/AmplitudeImposer
    http://plugin.org.uk/swh-plugins/decimator   # swh: rate and bit reduction, as ZuLoFi (mono)
    http://plugin.org.uk/swh-plugins/foverdrive  # swh: overdrive, as ZuOverdrive (mono)
    http://plugin.org.uk/swh-plugins/amp         # swh: a plain gain (mono)
)
frames=441000
printf '%-50s %12s %12s\n' plug-in "ns/frame 64" "ns/frame 512"
for uri in "${ours[@]}" "${peers[@]}"; do
    row=$(printf '%-50s' "$uri")
    for block in 64 512; do
        best=
        for _ in 1 2 3; do
            seconds=$( (lv2bench -b "$block" -n "$frames" "$uri" 2>&1 || true) 2>/dev/null |
                awk -v u="$uri" '$2 == u { print $1 }')
            [ -n "$seconds" ] || break
            best=$(awk -v a="${best:-$seconds}" -v b="$seconds" 'BEGIN { print (b < a ? b : a) }')
        done
        if [ -n "$best" ]; then
            row+=$(awk -v s="$best" -v n="$frames" 'BEGIN { printf " %12.2f", s * 1e9 / n }')
        else
            row+=$(printf ' %12s' skipped)
        fi
    done
    echo "$row"
done
