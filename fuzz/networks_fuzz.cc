// libFuzzer target: arbitrary bytes as NETWORKS.DAT, with the packet search.
#include <cstddef>
#include <cstdint>

#include "networks_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::NetworksFuzzOne(data, size)) __builtin_trap();
  return 0;
}
