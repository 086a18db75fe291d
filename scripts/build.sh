#!/usr/bin/env bash
# build.sh [DIR [CMAKE OPTION ...]]: configures and builds the tree into DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
# A compiler cache, where one is installed, makes rebuilds of other build folders cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_WERROR=ON -DZU_BUILD_BENCH=ON \
    "${launcher[@]}" "$@" >/dev/null
ninja -C "$dir"
