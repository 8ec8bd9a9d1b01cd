#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VX2_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DVX2_SANITIZE=ON -DVX2_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
cd ..
scripts/fuzz.sh
