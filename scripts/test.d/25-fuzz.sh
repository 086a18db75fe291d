# The plug-in fuzzer (fuzz/, clang with libFuzzer, address and undefined-behaviour sanitizers):
# random sequences of dispatcher calls, parameter stores and processing calls into the four
# effects, seeded, for 60 seconds from an empty corpus. Any finding fails the step.
# needs: base fuzz
set -euo pipefail
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C build-fuzz zu-fuzz-plugins
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/zu-fuzz-plugins -seed=1 -max_total_time=60 -print_final_stats=1 "$corpus" 2>&1 | tail -8
