# Cross-compiling for 64-bit Windows with Debian's mingw-w64. Used by
# scripts/build-windows.sh.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KT_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
