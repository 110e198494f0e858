#!/usr/bin/env bash
# Builds the Debian package dist/kt5530_<version>_<arch>.deb from the install
# rules, in a build folder of its own (build-deb/) so that build/ is left as
# it is. Needs cmake, Qt 6 and dpkg-dev (scripts/install-deps.sh).
# BUILD_DIR=build packs from build/ instead when build/ is configured as the
# package is (scripts/deb-config.sh; test.sh configures it so): only the three
# programs are brought up to date there, nothing is compiled a second time.
# A build folder configured otherwise is configured for the package first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-deb}
. scripts/generator.sh

mapfile -t config < <(scripts/deb-config.sh)
# cached NAME: the value build/CMakeCache.txt holds for NAME.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
same_config() {
  [ -f "$build/CMakeCache.txt" ] || return 1
  local setting name value
  for setting in "${config[@]}"; do
    name=${setting#-D}; name=${name%%=*}; value=${setting#*=}
    [ "$(cached "$name")" = "$value" ] || return 1
  done
  # The window is in the package; a sanitizer or fuzzer build is not what ships.
  [ "$(cached KT_BUILD_GUI)" = ON ] && [ "$(cached KT_SANITIZE)" = OFF ] && [ "$(cached KT_FUZZ)" = OFF ]
}
if same_config; then
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target kt5530 kt5530ctl kt5530-sim
else
  cmake -S . -B "$build" -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF "${config[@]}" >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}"
fi

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package-deb.sh: cpack made no package" >&2; exit 1; }
mkdir -p dist
cp "${debs[0]}" dist/
echo "dist/$(basename "${debs[0]}")"
