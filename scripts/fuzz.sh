#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 20 by default). Exits non-zero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKT_FUZZ=ON -DKT_BUILD_GUI=OFF -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null

targets=()
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
cmake --build "$build" -j2 --target "${targets[@]}"

# Scratch files go to memory when it is there: each input is written and synced to disk.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  scratch=$(mktemp -d "$scratch_base/kt5530-fuzz.XXXXXX")
  log="$build/$t.log"
  echo "-- $t for ${seconds}s"
  if TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^Done [0-9]+ runs" "$log" || tail -n 5 "$log"
  else
    status=1
    echo "$t found a fault (input saved in $artifacts):"
    tail -n 40 "$log"
  fi
  rm -rf "$scratch"
done
exit $status
