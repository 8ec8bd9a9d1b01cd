/*
 * Maps target names to the makers of their seeds in one table, which answers both which targets
 * exist and what their seeds are, so the two agree. The names come out sorted, as the map keeps
 * them.
 */
#include "seeds/fuzz_seeds.h"

#include <functional>
#include <map>

#include "seeds/seed_parts.h"

namespace vx2::fuzz {

namespace {

const std::map<std::string, std::function<std::vector<Seed>()>>& Makers() {
  static const std::map<std::string, std::function<std::vector<Seed>()>>
      makers = {
          {"ini", IniSeeds},       {"gui", GuiSeeds},
          {"nodes", NodeSeeds},    {"subs", SubsSeeds},
          {"config", ConfigSeeds}, {"networks", NetworkSeeds},
          {"packet", PacketSeeds}, {"scan", ScanSeeds},
      };
  return makers;
}

}  // namespace

std::vector<std::string> SeedTargets() {
  std::vector<std::string> names;
  for (const auto& [name, make] : Makers()) names.push_back(name);
  return names;
}

std::vector<Seed> Seeds(const std::string& target) {
  const auto it = Makers().find(target);
  if (it == Makers().end()) return {};
  std::vector<Seed> seeds = it->second();
  for (Seed& s : seeds) {
    // A longer seed loses its tail; the choice byte at its front stays.
    if (s.bytes.size() > kMaxSeedSize) s.bytes.resize(kMaxSeedSize);
  }
  return seeds;
}

}  // namespace vx2::fuzz
