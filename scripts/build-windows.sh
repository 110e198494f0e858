#!/usr/bin/env bash
# Cross-builds the Windows programs (kt5530.exe, kt5530ctl.exe, kt5530-sim.exe)
# twice, statically linked, each .exe running on a bare Windows 7 or later:
#   build-windows/    64-bit, with the test programs that run under Wine
#   build-windows32/  32-bit, the three programs only (no 32-bit Wine here:
#                     they are checked by tests/win32/check_pe32.sh, not run)
# then packs dist/kt5530-win64.zip, dist/kt5530-win32.zip and the installer
# dist/kt5530-setup-<version>.exe (scripts/package-windows.sh) and prints the
# programs' sizes. Installs the Debian packages it needs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(cmake g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
      binutils-mingw-w64-x86-64 nsis zip unzip googletest wine wine64 socat)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
. scripts/generator.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs=${KT_JOBS:-$(nproc)}
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_GUI=OFF -DKT_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-windows -j"$jobs"
# The same warning flags, made errors: a warning only the 32-bit compiler
# sees (sizes, format widths) stops the build instead of scrolling by.
cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_GUI=OFF -DKT_BUILD_BENCH=OFF -DKT_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS=-Werror "${launcher[@]}" >/dev/null
cmake --build build-windows32 -j"$jobs" --target kt5530 kt5530ctl kt5530-sim
# The programs with their read-me and the installer, as a user downloads them.
scripts/package-windows.sh

echo "sizes (bytes): built with debug information -> as shipped"
for build in build-windows build-windows32; do
  for exe in kt5530.exe kt5530ctl.exe kt5530-sim.exe; do
    printf '  %-32s %9d -> %9d\n' "$build/$exe" "$(stat -c %s "$build/$exe")" \
      "$(stat -c %s "$build/stripped/$exe")"
  done
done
for f in dist/kt5530-win64.zip dist/kt5530-win32.zip dist/kt5530-setup-*.exe; do
  printf '  %-32s %9d\n' "$f" "$(stat -c %s "$f")"
done
