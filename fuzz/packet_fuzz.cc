// libFuzzer target: arbitrary bytes as a packet, through its views and a
// rewrite.
#include <cstddef>
#include <cstdint>

#include "packet_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::PacketFuzzOne(data, size)) __builtin_trap();
  return 0;
}
