#!/usr/bin/env bash
# build.sh [DIR [CMAKE OPTION ...] [-- TARGET ...]]: configures the tree into DIR (default build)
# and builds it, or only the named targets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
done
shift || true
# A compiler cache, where one is installed, makes rebuilds of other build folders cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_WERROR=ON -DZU_BUILD_BENCH=ON \
    "${launcher[@]}" "${options[@]}" >/dev/null
ninja -C "$dir" "$@"
