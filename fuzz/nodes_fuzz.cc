// libFuzzer target: arbitrary bytes as the node list and the region files.
#include <cstddef>
#include <cstdint>

#include "nodes_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::NodesFuzzOne(data, size)) __builtin_trap();
  return 0;
}
