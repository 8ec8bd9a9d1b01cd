// libFuzzer target: arbitrary bytes as a packet through the pre-scan and
// its repairs.
#include <cstddef>
#include <cstdint>

#include "scan_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::ScanFuzzOne(data, size)) __builtin_trap();
  return 0;
}
