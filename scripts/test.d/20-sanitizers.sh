# The suite again with address, undefined-behaviour and float-conversion checks.
# needs: base toolkit
set -euo pipefail
scripts/build.sh build-asan -DZU_SANITIZE=address,undefined,float-cast-overflow -DCMAKE_BUILD_TYPE=Debug
# The 4 GiB render writes 4.3 GB through the unoptimised build for over ten minutes and reaches
# no code that the other render tests leave out: it runs in the native step only.
ctest --test-dir build-asan --output-on-failure --timeout 600 -j2 -E 'FourGiBRender\.AWavBecomesRF64'
