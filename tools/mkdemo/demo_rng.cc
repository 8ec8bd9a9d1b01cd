#include "mkdemo/demo_rng.h"

namespace vx2::demo {

// splitmix64: simple, well mixed, and the same on every machine.
uint32_t Rng::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int Rng::Between(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

bool Rng::Chance(int percent) { return Between(1, 100) <= percent; }

}  // namespace vx2::demo
