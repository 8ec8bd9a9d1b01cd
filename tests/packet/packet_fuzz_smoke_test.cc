// The packet views and rewrite fuzz target's entry on its seeds, variants of
// them and the inputs kept from faults found, so that every test build runs it
// (the fuzzer itself needs clang).
#include <gtest/gtest.h>

#include "../../fuzz/packet_fuzz_entry.h"
#include "support/fuzz_smoke.h"

namespace vx2 {
namespace {

TEST(PacketFuzzSmokeTest, SeedsVariantsAndKeptInputsPass) {
  EXPECT_EQ(test::FirstFailingInput("packet", PacketFuzzOne, 30), "");
}

}  // namespace
}  // namespace vx2
