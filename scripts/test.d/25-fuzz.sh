# The four effects under libFuzzer (fuzz/, clang), seeded, for 60 seconds; any finding fails.
# needs: base fuzz
# Random sequences of dispatcher calls, parameter stores and processing calls through each
# effect's record, under the address and undefined-behaviour sanitizers, from an empty corpus.
set -euo pipefail
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C build-fuzz zu-fuzz-plugins
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# First the inputs of earlier findings (fuzz/regressions/), then new ones.
build-fuzz/zu-fuzz-plugins fuzz/regressions/* >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
if ! build-fuzz/zu-fuzz-plugins -seed=1 -max_total_time=60 -print_final_stats=1 \
    "$work/corpus" >"$work/log" 2>&1; then
    cat "$work/log"
    exit 1
fi
tail -6 "$work/log"
