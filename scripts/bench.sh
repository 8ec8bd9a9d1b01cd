#!/usr/bin/env bash
# Builds the benchmarks (optimised, without sanitizers) and runs them all.
# Each prints "figure NAME VALUE" lines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake -S . -B build-bench -G Ninja -DVX2_BENCH=ON -DVX2_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench
for b in build-bench/bench/vx2_*_bench; do
  echo "# $(basename "$b")"
  "$b"
done
