# What the Windows toolchain files share; each sets ZU_MINGW_TARGET (the compilers' target
# triple) and ZU_MINGW_FLAGS first. Debian's MinGW-w64 compilers of the POSIX thread model
# (which has std::thread and std::mutex). Everything is linked statically, so the DLLs and the
# programs depend on Windows system DLLs only. The C runtime's standard-conforming formatted
# printing keeps texts the same bytes as on Linux.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ZU_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZU_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZU_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZU_MINGW_TARGET})

set(CMAKE_C_FLAGS_INIT "${ZU_MINGW_FLAGS} -D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "${ZU_MINGW_FLAGS} ${ZU_MINGW_CXX_FLAGS} -D__USE_MINGW_ANSI_STDIO=1")
# No link time in the PE header: the same sources give the same bytes.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
endforeach()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
