# Cross-compiling for 32-bit Windows (every Windows from 7 on, 32- or 64-bit)
# with Debian's mingw-w64. Used by scripts/build-windows.sh; its programs
# cannot run here (no 32-bit Wine), so only the three programs are built.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KT_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
