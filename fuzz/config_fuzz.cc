// libFuzzer target: arbitrary bytes as CONFIG.DAT and CONFIG.OVR.
#include <cstddef>
#include <cstdint>

#include "config_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::ConfigFuzzOne(data, size)) __builtin_trap();
  return 0;
}
