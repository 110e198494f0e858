#!/usr/bin/env bash
# Builds the Debian package dist/kt5530_<version>_<arch>.deb from the install
# rules, in a build folder of its own (build-deb/) so that build/ is left as
# it is. Needs cmake, Qt 6 and dpkg-dev (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-deb}

# Debian's hardening flags (fortified functions, read-only relocations).
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package-deb.sh: cpack made no package" >&2; exit 1; }
mkdir -p dist
cp "${debs[0]}" dist/
echo "dist/$(basename "${debs[0]}")"
