// A fuzz target's entry run in the unit tests, where the fuzzer itself may
// be missing: on the target's seeds, on variants of them (bytes changed,
// put in, taken out, cut off), and on the inputs kept under
// fuzz/regressions/<target>/ from faults found before.
#ifndef VX2_TESTS_SUPPORT_FUZZ_SMOKE_H_
#define VX2_TESTS_SUPPORT_FUZZ_SMOKE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/fuzz_parts.h"
#include "seeds/fuzz_seeds.h"

namespace vx2::test {

using FuzzEntry = bool (*)(const uint8_t*, size_t);

// The inputs kept for a target, by file name.
inline std::vector<std::pair<std::string, std::string>> KeptFuzzInputs(
    const std::string& target) {
  std::vector<std::pair<std::string, std::string>> inputs;
  const std::filesystem::path dir =
      std::filesystem::path(VX2_SOURCE_DIR) / "fuzz" / "regressions" / target;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    inputs.emplace_back(e.path().filename().string(),
                        std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// A few random changes to an input; the choice byte is changed as often
// as any other.
inline std::string Variant(std::string in, std::mt19937& rng) {
  const int changes = 1 + static_cast<int>(rng() % 4);
  for (int c = 0; c < changes; ++c) {
    const size_t at = in.empty() ? 0 : rng() % in.size();
    switch (rng() % 6) {
      case 0:
      case 1:
        if (!in.empty()) in[at] = static_cast<char>(rng());
        break;
      case 2:
        in.insert(at, 1, static_cast<char>(rng()));
        break;
      case 3:
        in.erase(at, rng() % 16);
        break;
      case 4:
        in.resize(at);
        break;
      case 5:
        in.insert(at, std::string(fuzz::kPartBreak));
        break;
    }
  }
  return in;
}

// Runs one input; a failing one is also written to the file that
// VX2_FUZZ_SAVE names, when it is set, to be looked into with the fuzz
// target.
inline bool Run(FuzzEntry entry, const std::string& in) {
  if (entry(reinterpret_cast<const uint8_t*>(in.data()), in.size())) {
    return true;
  }
  if (const char* save = std::getenv("VX2_FUZZ_SAVE")) {
    std::ofstream(save, std::ios::binary) << in;
  }
  return false;
}

// The first input the entry fails on, named ("" when it fails on none).
inline std::string FirstFailingInput(const std::string& target, FuzzEntry entry,
                                     int variants_per_seed) {
  for (const auto& [name, bytes] : KeptFuzzInputs(target)) {
    if (!Run(entry, bytes)) return "kept input " + name;
  }
  std::mt19937 rng(20261231);
  for (const fuzz::Seed& seed : fuzz::Seeds(target)) {
    if (!Run(entry, seed.bytes)) return "seed " + seed.name;
    for (int v = 0; v < variants_per_seed; ++v) {
      const std::string in = Variant(seed.bytes, rng);
      if (!Run(entry, in)) {
        return "variant " + std::to_string(v) + " of seed " + seed.name;
      }
    }
  }
  return "";
}

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_FUZZ_SMOKE_H_
