# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers. The
# "posix" flavour is the one whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PICTAVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PICTAVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PICTAVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PICTAVO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PICTAVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtimes: the programs then run without MinGW's DLLs beside them, on
# Windows and under Wine alike.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PICTAVO_WINE NAMES wine wine64)
if(PICTAVO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PICTAVO_WINE})
endif()
