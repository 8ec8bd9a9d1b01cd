#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly. With no
# arguments every target runs a fixed number of inputs from a fixed seed, so
# the run is the same each time; FUZZ_SECONDS=N runs each for N seconds of
# fresh search instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
# libFuzzer comes with clang's runtime package; without it, skip.
probe=$(mktemp -d)
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$probe/p.cc"
if ! clang++ -fsanitize=fuzzer "$probe/p.cc" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "fuzz: clang's fuzzer runtime is not installed; skipped"
  exit 0
fi
rm -rf "$probe"
build=${VX2_FUZZ_BUILD:-build-fuzz}
CXX=clang++ cmake -S . -B "$build" -G Ninja -DVX2_FUZZ=ON -DVX2_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(ansi scan ini gui config networks nodes subs packet)
cmake --build "$build" --target vx2_fuzz_seeds "${targets[@]/#/vx2_fuzz_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Seed inputs built from the fixtures, the demo BBS and the resources.
"$build/fuzz/vx2_fuzz_seeds" "$work/seeds" >/dev/null
for target in "${targets[@]}"; do
  mkdir -p "$work/seeds/$target"
  case $target in
    ansi) runs=200000 ;;
    scan) runs=8000 ;;
    ini) runs=5000 ;;
    gui) runs=12000 ;;
    config) runs=40000 ;;
    networks) runs=10000 ;;
    nodes) runs=3500 ;;
    subs) runs=15000 ;;
    packet) runs=1000 ;;
  esac
  if [[ -n ${FUZZ_SECONDS:-} ]]; then
    limit=(-max_total_time="$FUZZ_SECONDS")
    echo "fuzz: vx2_fuzz_$target: fresh search for $FUZZ_SECONDS seconds..."
  else
    limit=(-seed=1 -runs="$runs")
    echo "fuzz: vx2_fuzz_$target: $runs inputs from seed 1..."
  fi
  (cd "$work" && "$OLDPWD/$build/fuzz/vx2_fuzz_$target" "${limit[@]}" \
     -max_len=4096 -timeout=60 "$work/seeds/$target" 2>"$work/$target.log") || {
    tail -40 "$work/$target.log"
    echo "fuzz: vx2_fuzz_$target found a failing input"
    exit 1
  }
  echo "fuzz: vx2_fuzz_$target $(grep -o 'Done [0-9]* runs.*' "$work/$target.log")"
done
