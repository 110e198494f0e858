#!/usr/bin/env bash
# Packs the Windows programs, stripped of their debug information, as a user
# downloads them (the unstripped ones stay in the build folders for
# debugging):
#   dist/kt5530-win64.zip            64-bit programs of build-windows/
#   dist/kt5530-win32.zip            32-bit programs of build-windows32/
#   dist/kt5530-setup-<version>.exe  installer (32-bit, runs on every Windows)
#                                    with both, picking the one that fits
#   build-windows/kt5530-setup-x64.exe  the same installer as a 64-bit
#                                    program, for the tests under Wine only
# The programs are static: the three .exe files are all a user needs. Called
# by scripts/build-windows.sh after both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
programs=(kt5530.exe kt5530ctl.exe kt5530-sim.exe)

# Stripped copies in <build>/stripped/, which the zip and the installer take.
strip_programs() {
  local build=$1 prefix=$2
  rm -rf "$build/stripped" && mkdir "$build/stripped"
  for exe in "${programs[@]}"; do
    "$prefix-strip" --strip-all -o "$build/stripped/$exe" "$build/$exe"
  done
}
strip_programs build-windows x86_64-w64-mingw32
strip_programs build-windows32 i686-w64-mingw32

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p dist
pack_zip() {
  local build=$1 name=$2
  mkdir "$stage/$name"
  cp "${programs[@]/#/$build/stripped/}" "$stage/$name/"
  cp res/README-windows.txt "$stage/$name/README.txt"
  rm -f "dist/$name.zip"
  (cd "$stage" && zip -q -r -X "$root/dist/$name.zip" "$name")
  echo "packed dist/$name.zip"
}
pack_zip build-windows kt5530-win64
pack_zip build-windows32 kt5530-win32

# The version the programs were built with.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
[ -n "$version" ] || { echo "package-windows: no version in build-windows/CMakeCache.txt" >&2; exit 1; }
rm -f dist/kt5530-setup-*.exe
make_installer() {
  local target=$1 out=$2
  makensis -V2 -INPUTCHARSET UTF8 -DKT_TARGET="$target" -DKT_VERSION="$version" \
    -DKT_WIN64="$root/build-windows/stripped" -DKT_WIN32="$root/build-windows32/stripped" \
    -DKT_RES="$root/res" -DKT_OUTFILE="$out" res/kt5530.nsi >"$stage/makensis-$target.log" \
    || { cat "$stage/makensis-$target.log" >&2; exit 1; }
}
make_installer x86-unicode "$root/dist/kt5530-setup-$version.exe"
echo "packed dist/kt5530-setup-$version.exe"
make_installer amd64-unicode "$root/build-windows/kt5530-setup-x64.exe"
echo "made build-windows/kt5530-setup-x64.exe (for the tests, not shipped)"
