#!/usr/bin/env bash
# Builds the viewer and runs it in the bundled demo BBS directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DVX2_TESTS=OFF >/dev/null
cmake --build build
demo=${1:-demo}
if [[ -x build/tools/mkdemo/vx2mkdemo ]]; then
  rm -rf "$demo"
  build/tools/mkdemo/vx2mkdemo "$demo"
fi
mkdir -p "$demo"
cd "$demo"
exec ../build/vexa2
