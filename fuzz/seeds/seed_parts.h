// The seeds of each target, one maker per input kind, and the pieces they
// share.
#ifndef VX2_FUZZ_SEEDS_SEED_PARTS_H_
#define VX2_FUZZ_SEEDS_SEED_PARTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/bytes.h"
#include "seeds/fuzz_seeds.h"

namespace vx2::fuzz {

std::vector<Seed> IniSeeds();
std::vector<Seed> GuiSeeds();
std::vector<Seed> NodeSeeds();
std::vector<Seed> SubsSeeds();
std::vector<Seed> ConfigSeeds();
std::vector<Seed> NetworkSeeds();
std::vector<Seed> PacketSeeds();
std::vector<Seed> ScanSeeds();

// A seed: the choice byte and the parts joined by the part break of the
// targets.
Seed MakeSeed(const std::string& name, uint8_t choice,
              const std::vector<std::string>& parts);

std::string Str(const fixture::Bytes& bytes);

// The demo BBS's packets cut into pieces of whole items that fit a seed.
std::vector<std::string> DemoPacketPieces(size_t max_size);

}  // namespace vx2::fuzz

#endif  // VX2_FUZZ_SEEDS_SEED_PARTS_H_
