// The pre-scan's fuzz entry, which checks that a repair is final too, on
// pseudo-random packets (valid items, damaged headers, junk and cut ends),
// on the seeds, variants and kept inputs of its own target and on the
// packets of the packet views target, so that every test build runs it
// briefly (the fuzzer itself needs clang).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "../../fuzz/fuzz_parts.h"
#include "../../fuzz/scan_fuzz_entry.h"
#include "fixtures/packet_items.h"
#include "support/fuzz_smoke.h"

namespace vx2 {
namespace {

std::vector<uint8_t> RandomPacket(std::mt19937& rng) {
  fixture::Packet p;
  const int items = static_cast<int>(rng() % 12);
  for (int i = 0; i < items; ++i) {
    const uint32_t r = rng();
    if (r % 7 == 0) {
      p.Junk(rng() % 40, static_cast<uint8_t>(rng()));
      continue;
    }
    fixture::Item item;
    item.main_type = static_cast<uint16_t>(r % 5 == 0 ? 65535 : 1 + r % 30);
    item.text.assign(rng() % 60, 'x');
    if (r % 11 == 0) item.To({3, 4});
    if (r % 13 == 0) item.dest_count = static_cast<int16_t>(rng());
    if (r % 17 == 0) item.text_length = static_cast<int32_t>(rng());
    p.Add(item);
  }
  if (rng() % 4 == 0) p.Cut(std::min<size_t>(p.bytes().size(), rng() % 30));
  std::vector<uint8_t> in(1, static_cast<uint8_t>(rng()));
  in.insert(in.end(), p.bytes().begin(), p.bytes().end());
  for (int flips = static_cast<int>(rng() % 4); flips > 0 && in.size() > 1;
       --flips) {
    in[1 + rng() % (in.size() - 1)] = static_cast<uint8_t>(rng());
  }
  return in;
}

TEST(ScanFuzzSmokeTest, RandomPacketsLeaveAnIndexInsideTheFile) {
  std::mt19937 rng(20261231);
  for (int n = 0; n < 400; ++n) {
    const std::vector<uint8_t> in = RandomPacket(rng);
    ASSERT_TRUE(ScanFuzzOne(in.data(), in.size())) << "input " << n;
  }
}

TEST(ScanFuzzSmokeTest, SeedsVariantsAndKeptInputsPass) {
  EXPECT_EQ(test::FirstFailingInput("scan", ScanFuzzOne, 30), "");
}

// The packet of a packet views input (its first part) through the
// pre-scan, with SAFETY on and AUTO_REPAIR=YES as that target loads it.
bool PacketInputThroughScan(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  const std::string in = "\x03" + std::string(fuzz::Parts(rest, 3)[0]);
  return ScanFuzzOne(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}

TEST(ScanFuzzSmokeTest, ThePacketViewsTargetsPacketsRepairFinally) {
  EXPECT_EQ(test::FirstFailingInput("packet", PacketInputThroughScan, 10), "");
}

}  // namespace
}  // namespace vx2
