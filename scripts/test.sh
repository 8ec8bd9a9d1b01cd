#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test: the unit
# tests, the end-to-end tests in tmux and the fuzz runs. The last line says
# whether everything passed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VX2_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DVX2_SANITIZE=ON -DVX2_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build"

passed=() failed=() skipped=()
# Runs one part; its name goes to the list of its outcome.
part() {
  local name=$1
  shift
  if "$@"; then passed+=("$name"); else failed+=("$name"); fi
}
# A ctest run as one part; the tests it reports skipped (a tool they need
# is missing here) are named among the skipped parts.
logged_ctest() {
  local log=$1
  shift
  ctest --test-dir "$build" --output-on-failure "$@" 2>&1 | tee "$log"
}
ctest_part() {
  local name=$1 log
  shift
  log=$(mktemp)
  part "$name" logged_ctest "$log" "$@"
  local names
  names=$(sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
  if [[ -n $names ]]; then
    skipped+=("$name: $(echo "$names" | paste -sd' ')")
  fi
  rm -f "$log"
}
# The end-to-end tests are the suites named ...E2eTest.
ctest_part "unit tests" -j"$(nproc)" -E 'E2eTest\.'
if command -v tmux >/dev/null; then
  ctest_part "end-to-end tests" -j"$(nproc)" -R 'E2eTest\.'
else
  skipped+=("end-to-end tests (tmux is missing)")
fi
fuzz_log=$(mktemp)
trap 'rm -f "$fuzz_log"' EXIT
if scripts/fuzz.sh | tee "$fuzz_log"; then
  if grep -q "skipped$" "$fuzz_log"; then
    skipped+=("fuzz runs ($(grep -m1 "skipped$" "$fuzz_log" | sed 's/^fuzz: //; s/; skipped$//'))")
  else
    passed+=("fuzz runs")
  fi
else
  failed+=("fuzz runs")
fi

join() { local IFS=,; echo "$*" | sed 's/,/, /g'; }
passed_text="passed: $(join "${passed[@]}")"
skipped_text=""
((${#skipped[@]})) && skipped_text="; skipped: $(join "${skipped[@]}")"
if ((${#failed[@]})); then
  echo "test.sh: FAILED: $(join "${failed[@]}"); $passed_text$skipped_text"
  exit 1
fi
if ((${#skipped[@]})); then
  echo "test.sh: PASSED, NOT ALL RUN - $passed_text$skipped_text"
else
  echo "test.sh: ALL PASSED - $(join "${passed[@]}")"
fi
