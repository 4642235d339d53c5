# Shared by both MinGW toolchain files; MIRELO_MINGW_TRIPLET and MIRELO_WINE_ARCH
# are set by the including file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${MIRELO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRELO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MIRELO_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MIRELO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every test program runs under Wine in a prefix private to this build tree.
get_filename_component(_mirelo_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${_mirelo_source_dir}/tools/wine-run;${MIRELO_WINE_ARCH};${CMAKE_BINARY_DIR}/wineprefix")
