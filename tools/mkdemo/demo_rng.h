// A small pseudo-random generator with a fixed algorithm, so that the demo
// BBS comes out the same on every machine for the same time.
#ifndef VX2_TOOLS_MKDEMO_DEMO_RNG_H_
#define VX2_TOOLS_MKDEMO_DEMO_RNG_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vx2::demo {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t Next();
  // A whole number in lo..hi (both included).
  int Between(int lo, int hi);
  // True in roughly percent out of 100 calls.
  bool Chance(int percent);
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(
        Between(0, static_cast<int>(from.size()) - 1))];
  }

 private:
  uint64_t state_;
};

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_RNG_H_
