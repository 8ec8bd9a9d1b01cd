#!/usr/bin/env bash
# Builds the viewer and runs it in the bundled demo BBS directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
build=${VX2_DEMO_BUILD:-build-demo}
cmake -S . -B "$build" -G Ninja -DVX2_TESTS=OFF >/dev/null
cmake --build "$build"
demo=${1:-demo}
viewer=$PWD/$build/vexa2
# A fresh demo BBS each time: the demo's packets are repaired and rewritten
# as they are used.
if [[ -f $demo/VX2DEMO.ID ]]; then rm -rf "$demo"; fi
"$build/tools/mkdemo/vx2mkdemo" "$demo"
cd "$demo"
exec "$viewer"
