#!/usr/bin/env bash
# Builds and runs every test: a normal build, the Debian package and its
# installed programs, the Windows programs cross-built (64- and 32-bit) and
# packed (zips, installer), the 64-bit ones and the installer tested under
# Wine and the 32-bit ones checked by reading them, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, a build without the window,
# and a bounded run of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "== build and test =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee "$logs/plain.log"

echo "== Debian package =="
# Its own build folder (build-deb/); installs and removes the package when root.
tests/package/check_deb.sh | tee "$logs/package.log"

echo "== Windows: cross-build, test under Wine =="
KT_JOBS=$jobs scripts/build-windows.sh
scripts/wine-tests.sh | tee "$logs/wine.log"

echo "== build and test with ASan/UBSan =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKT_SANITIZE=ON -DKT_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# fontconfig keeps caches it never frees; tests/lsan.supp names only that library.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" | tee "$logs/asan.log"

echo "== build without the window (no Qt) =="
cmake -S . -B build-nogui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_BUILD_GUI=OFF -DKT_BUILD_TESTS=OFF >/dev/null
cmake --build build-nogui -j"$jobs"

echo "== fuzz =="
scripts/fuzz.sh

# One closing line over all test runs (ctest prints "... N tests failed out of M").
total=0 failed=0
for log in "$logs"/plain.log "$logs"/wine.log "$logs"/asan.log; do
  read -r f m < <(sed -n 's/.* \([0-9][0-9]*\) tests failed out of \([0-9][0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
  failed=$((failed + f)); total=$((total + m))
done
# The package checks close with "package: N passed, N failed".
read -r p f < <(sed -n 's/^package: \([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\1 \2/p' "$logs/package.log")
failed=$((failed + f)); total=$((total + p + f))
echo "$((total - failed)) passed, $failed failed"
