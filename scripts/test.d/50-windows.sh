# The Windows DLLs, cross-built with MinGW-w64, 32-bit into build-mingw/plugins and 64-bit into
# build-mingw64/plugins: their exports and imports, and the Windows test host under Wine
# against the native build's renderings.
# needs: base toolkit win32
set -euo pipefail
scripts/build.sh build
build/bin/crosscheck_tests --gtest_brief=1 --gtest_filter='*RendersAsTheNativeBuild*'
for arch in i686 x86_64; do
    dir=build-mingw$([ "$arch" = x86_64 ] && echo 64 || true)
    scripts/build.sh "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-$arch.cmake \
        -DZU_CROSSCHECK_REFERENCE="$PWD/build/crosscheck-reference"
    ctest --test-dir "$dir" --output-on-failure --timeout 1200
done
