# 64-bit Windows (x86_64), cross-built with MinGW-w64 (mingw.cmake).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZU_MINGW_TARGET x86_64-w64-mingw32)
set(ZU_MINGW_FLAGS "")
set(ZU_MINGW_CXX_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
