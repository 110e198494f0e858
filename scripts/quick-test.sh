#!/usr/bin/env bash
# The inner loop: brings build/ up to date (only what changed is compiled) and
# runs the plain suite, the same tests as test.sh's plain stage.
# Arguments go to ctest, e.g. scripts/quick-test.sh -R CtlScan. Before a
# commit that touches more than one area, and always in CI: ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
. scripts/generator.sh
mapfile -t config < <(scripts/deb-config.sh)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Configured once as test.sh configures build/, so either one leaves it
# ready for the other.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build "${config[@]}" "${launcher[@]}" >/dev/null
fi
cmake --build build -j"$(nproc)"
# Two tests a core: they mostly wait on serial deadlines (133 s at one a
# core, 70 s at two, on two cores).
ctest --test-dir build --output-on-failure -j"$((2 * $(nproc)))" "$@"
