// libFuzzer target: arbitrary bytes through ANSIprint and the music
// notation.
#include <cstddef>
#include <cstdint>

#include "ansi_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::AnsiFuzzOne(data, size)) __builtin_trap();
  return 0;
}
