#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 20 by default). Exits non-zero when a target finds a fault.
#   scripts/fuzz.sh --build   builds them only (test.sh builds while other stages run)
# Each target is one process on one core; FUZZ_JOBS of them (the number of
# cores by default) run at a time, so each still has a core to itself for its
# seconds. Their reports are printed in the targets' order.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
parallel=${FUZZ_JOBS:-$(nproc)}
build=build-fuzz
. scripts/generator.sh

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKT_FUZZ=ON -DKT_BUILD_GUI=OFF -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null

targets=()
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
[ "${1:-}" = --build ] && exit 0

# Scratch files go to memory when it is there: each input is written and synced to disk.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
# fuzz_one TARGET: one bounded run; its report in $build/TARGET.report, status 1 on a fault.
fuzz_one() {
  local t=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1/" seeds=() scratch log="$build/$1.log"
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  mkdir -p "$corpus" "$artifacts"
  scratch=$(mktemp -d "$scratch_base/kt5530-fuzz.XXXXXX")
  {
    echo "-- $t for ${seconds}s"
    if TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
      grep -E "^Done [0-9]+ runs" "$log" || tail -n 5 "$log"
    else
      echo "$t found a fault (input saved in $artifacts):"
      tail -n 40 "$log"
      rm -rf "$scratch"
      return 1
    fi
  } >"$build/$t.report"
  rm -rf "$scratch"
}
status=0
pids=()
for i in "${!targets[@]}"; do
  fuzz_one "${targets[$i]}" &
  pids[$i]=$!
  # At most $parallel at a time: wait for the oldest still running.
  if [ $((i + 1)) -ge "$parallel" ]; then
    wait "${pids[$((i + 1 - parallel))]}" || status=1
  fi
done
first=$((${#targets[@]} - parallel + 1))
[ "$first" -ge 0 ] || first=0
for ((i = first; i < ${#targets[@]}; i++)); do
  wait "${pids[$i]}" || status=1
done
for t in "${targets[@]}"; do cat "$build/$t.report"; done
exit $status
