// The host configuration fuzz target's entry on its seeds, variants of them and
// the inputs kept from faults found, so that every test build runs it (the
// fuzzer itself needs clang).
#include <gtest/gtest.h>

#include "../../fuzz/config_fuzz_entry.h"
#include "support/fuzz_smoke.h"

namespace vx2 {
namespace {

TEST(ConfigFuzzSmokeTest, SeedsVariantsAndKeptInputsPass) {
  EXPECT_EQ(test::FirstFailingInput("config", ConfigFuzzOne, 30), "");
}

}  // namespace
}  // namespace vx2
