#!/usr/bin/env bash
# Prints, one a line, the CMake settings the Debian package is built with:
# Release and Debian's hardening flags (fortified functions, stack protector,
# read-only relocations). scripts/package-deb.sh builds with them, and so does
# test.sh's plain build, so that the package is packed from the objects the
# plain tests ran and nothing is compiled twice. Needs dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "-DCMAKE_BUILD_TYPE=Release"
echo "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
echo "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
