#!/usr/bin/env bash
# Builds and runs every test: a normal build, the Debian package and its
# installed programs, the Windows programs cross-built (64- and 32-bit) and
# packed (zips, installer), the 64-bit ones and the installer tested under
# Wine and the 32-bit ones checked by reading them, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, a build without the window,
# and a bounded run of the fuzz targets.
#
# Two lanes run side by side (docs/design.md, "How ./test.sh is arranged"):
# the builds one after another at low priority, and the test runs, which
# mostly wait on timers and serial lines, one after another at normal
# priority, each as soon as its build is there. Each stage's output is
# printed whole when it ends; a table of the stages' seconds (wall and
# processor) and the closing line "N passed, N failed" come last. For one
# changed file, use scripts/quick-test.sh instead.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
logs=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT
t0=$(date +%s)

# stage NAME COMMAND...: runs the command with its output in $logs/NAME.log,
# then prints that log whole (one stage at a time) and records the stage's
# seconds and exit status in $logs/NAME.result.
stage() {
  local name=$1 start rc=0 secs; shift
  start=$(date +%s)
  echo "-- $name: started at $((start - t0)) s"
  # The processor time of the stage's own processes (bash's times: the
  # subshell, then what it waited for); a daemon such as Wine's server is not
  # counted.
  ( "$@"; r=$?; times >"$logs/$name.times"; exit $r ) >"$logs/$name.log" 2>&1 </dev/null || rc=$?
  secs=$(($(date +%s) - start))
  {
    echo "== $name ($secs s$([ $rc -eq 0 ] || echo ", FAILED with status $rc")) =="
    cat "$logs/$name.log"
  } | flock "$logs/print.lock" cat
  echo "$secs $rc $(cpu_seconds "$logs/$name.times")" >"$logs/$name.result"
}
# cpu_seconds FILE: the sum of the user and system times bash's times wrote.
cpu_seconds() {
  [ -f "$1" ] || { echo 0; return; }
  tr ' ' '\n' <"$1" | sed -n 's/^\([0-9]*\)m\([0-9]*\)[.,]\([0-9]*\)s$/\1 \2.\3/p' |
    awk '{ s += $1 * 60 + $2 } END { printf "%d\n", s + 0.5 }'
}
# after NAME...: waits until each named stage has ended; fails when one failed
# (or was skipped), so that what needs it is skipped in turn.
after() {
  local name rc
  for name in "$@"; do
    while [ ! -f "$logs/$name.result" ]; do sleep 1; done
    read -r _ rc _ <"$logs/$name.result"
    [ "$rc" = 0 ] || return 1
  done
}
# skip NAME NEEDED: records NAME as skipped because NEEDED failed.
skip() {
  echo "== $1: skipped, $2 failed ==" | flock "$logs/print.lock" cat
  echo "0 skipped 0" >"$logs/$1.result"
}

# The stages. Builds run under nice, so that the tests beside them, which
# wait on deadlines, get the processor first.
deps_rest() { scripts/install-deps.sh rest; }
plain_build() {
  # Configured as the Debian package is (Release, Debian's hardening flags):
  # the package checks pack these same objects.
  cmake -S . -B build "${deb_config[@]}" >/dev/null && cmake --build build -j"$jobs"
}
plain_tests() { ctest --test-dir build --output-on-failure -j"$jobs"; }
# Packs build/ (scripts/package-deb.sh checks that it is configured as the package is).
package_checks() { BUILD_DIR=build tests/package/check_deb.sh; }
windows_build() { KT_JOBS=$jobs nice scripts/build-windows.sh; }
wine_tests() { scripts/wine-tests.sh; }
asan_build() {
  # The product's own files in batches too (unity build): nothing of this
  # build ships, and build/ still compiles them file by file.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKT_SANITIZE=ON -DKT_BUILD_BENCH=OFF \
    -DCMAKE_UNITY_BUILD=ON >/dev/null &&
    nice cmake --build build-asan -j"$jobs"
}
asan_tests() {
  # Two tests a core: this run is on the longest chain of stages, and its
  # tests mostly wait on serial deadlines (one a core left two thirds of the
  # processor idle).
  # fontconfig keeps caches it never frees; tests/lsan.supp names only that library.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j"$((2 * jobs))"
}
nogui_build() {
  # In batches as the sanitizer build: it shows the programs build and link
  # without Qt; build/ compiles each file alone.
  cmake -S . -B build-nogui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_BUILD_GUI=OFF -DKT_BUILD_TESTS=OFF \
    -DCMAKE_UNITY_BUILD=ON >/dev/null &&
    nice cmake --build build-nogui -j"$jobs"
}
fuzz_build() { nice scripts/fuzz.sh --build; }
fuzz_run() { scripts/fuzz.sh; }

# What the Linux build needs first; the rest installs while it compiles.
stage deps scripts/install-deps.sh linux
after deps || { echo "the packages the build needs did not install"; exit 1; }
. scripts/generator.sh
mapfile -t deb_config < <(scripts/deb-config.sh)
[ ${#deb_config[@]} -eq 3 ] || { echo "scripts/deb-config.sh failed"; exit 1; }
stage deps_rest deps_rest &
stage build plain_build

# Builds, one after another.
builds() {
  if after deps_rest; then stage windows windows_build; else skip windows deps_rest; fi
  stage asan_build asan_build
  stage nogui_build nogui_build
  if after deps_rest; then stage fuzz_build fuzz_build; else skip fuzz_build deps_rest; fi
}
builds &
# Test runs, one after another, each once what it needs is built.
if after build; then stage tests plain_tests; else skip tests build; fi
if after build deps_rest; then stage package package_checks; else skip package "build or deps_rest"; fi
if after build windows; then stage wine wine_tests; else skip wine "build or windows"; fi
if after asan_build; then stage asan asan_tests; else skip asan asan_build; fi
# The fuzzers are busy every moment of their seconds: they run when nothing else does.
if after fuzz_build; then stage fuzz fuzz_run; else skip fuzz fuzz_build; fi
wait

# Where the time went.
echo
echo "stage          seconds  cpu s  status"
bad=()
for name in deps deps_rest build tests windows package wine asan_build asan nogui_build fuzz_build fuzz; do
  read -r secs rc cpu <"$logs/$name.result"
  printf '%-14s %7d %6d  %s\n' "$name" "$secs" "$cpu" "$([ "$rc" = 0 ] && echo ok || echo "$rc")"
  [ "$rc" = 0 ] || bad+=("$name")
done
printf '%-14s %7d\n' total $(($(date +%s) - t0))

# One closing line over all test runs (ctest prints "... N tests failed out of M").
total=0 failed=0
for name in tests wine asan; do
  f=0 m=0
  read -r f m < <(sed -n 's/.* \([0-9][0-9]*\) tests failed out of \([0-9][0-9]*\).*/\1 \2/p' "$logs/$name.log" 2>/dev/null | tail -n 1) || true
  failed=$((failed + ${f:-0})); total=$((total + ${m:-0}))
done
# The package checks close with "package: N passed, N failed".
p=0 f=0
read -r p f < <(sed -n 's/^package: \([0-9][0-9]*\) passed, \([0-9][0-9]*\) failed$/\1 \2/p' "$logs/package.log" 2>/dev/null) || true
failed=$((failed + ${f:-0})); total=$((total + ${p:-0} + ${f:-0}))
[ ${#bad[@]} -eq 0 ] || echo "failed or skipped: ${bad[*]}"
echo "$((total - failed)) passed, $failed failed"
[ ${#bad[@]} -eq 0 ] && [ "$failed" -eq 0 ]
