# 32-bit Windows (i686), cross-built with MinGW-w64 (mingw.cmake). SSE2 arithmetic as on x86_64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZU_MINGW_TARGET i686-w64-mingw32)
set(ZU_MINGW_FLAGS "-msse2 -mfpmath=sse")
# The C runtime's malloc, under a plain new, gives 8-byte alignment on 32-bit Windows while the
# compiler assumes 16: objects holding 16-byte vectors would be misaligned. Every type aligned
# beyond 8 goes through the aligned new instead.
set(ZU_MINGW_CXX_FLAGS "-faligned-new=8")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
