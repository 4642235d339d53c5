set(CMAKE_SYSTEM_PROCESSOR i686)
set(MIRELO_MINGW_TRIPLET i686-w64-mingw32)
set(MIRELO_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
