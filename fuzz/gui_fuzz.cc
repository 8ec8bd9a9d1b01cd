// libFuzzer target: arbitrary bytes as the resource file, its screens, menus
// and help.
#include <cstddef>
#include <cstdint>

#include "gui_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vx2::GuiFuzzOne(data, size)) __builtin_trap();
  return 0;
}
