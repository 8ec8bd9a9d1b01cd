// libFuzzer target: arbitrary bytes as the subscription lists.
#include <cstddef>
#include <cstdint>

#include "subs_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::SubsFuzzOne(data, size)) __builtin_trap();
  return 0;
}
