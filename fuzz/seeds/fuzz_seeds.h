// The seed inputs of the fuzz targets, built from the fixture library, the
// demo BBS and the resource sources rather than kept as binary files. The
// seed writer puts them into one corpus directory per target; the smoke
// tests run each target's entry on them and on variants of them.
#ifndef VX2_FUZZ_SEEDS_FUZZ_SEEDS_H_
#define VX2_FUZZ_SEEDS_FUZZ_SEEDS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace vx2::fuzz {

// The fuzz runs cut longer inputs; every seed fits.
inline constexpr size_t kMaxSeedSize = 4096;

struct Seed {
  std::string name;   // a file name
  std::string bytes;  // the whole input, its choice byte first
};

// The targets that have seeds.
std::vector<std::string> SeedTargets();
// The seeds of one target; none for a target without seeds.
std::vector<Seed> Seeds(const std::string& target);

}  // namespace vx2::fuzz

#endif  // VX2_FUZZ_SEEDS_FUZZ_SEEDS_H_
