// libFuzzer target: BRIQ.INI through a reading, a writing and a reading again.
#include <cstddef>
#include <cstdint>

#include "ini_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::IniFuzzOne(data, size)) __builtin_trap();
  return 0;
}
