# The Windows DLLs, 32- and 64-bit, under Wine: DLL checks, renderings, the editor end to end.
# Cross-built with MinGW-w64 into build-mingw (i686) and build-mingw64 (x86_64): each DLL's
# exports and imports, the Windows test host against the native build's renderings, and
# zu-editor.exe with ZuTarvel2.dll's editor on a virtual display (the short form for 32-bit).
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
