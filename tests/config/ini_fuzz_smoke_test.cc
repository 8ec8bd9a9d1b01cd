// The BRIQ.INI round trip fuzz target's entry on its seeds, variants of them
// and the inputs kept from faults found, so that every test build runs it (the
// fuzzer itself needs clang).
#include <gtest/gtest.h>

#include "../../fuzz/ini_fuzz_entry.h"
#include "support/fuzz_smoke.h"

namespace vx2 {
namespace {

TEST(IniFuzzSmokeTest, SeedsVariantsAndKeptInputsPass) {
  EXPECT_EQ(test::FirstFailingInput("ini", IniFuzzOne, 30), "");
}

}  // namespace
}  // namespace vx2
