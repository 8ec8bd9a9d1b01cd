// The subscription lists fuzz target's entry on its seeds, variants of them and
// the inputs kept from faults found, so that every test build runs it (the
// fuzzer itself needs clang).
#include <gtest/gtest.h>

#include "../../fuzz/subs_fuzz_entry.h"
#include "support/fuzz_smoke.h"

namespace vx2 {
namespace {

TEST(SubsFuzzSmokeTest, SeedsVariantsAndKeptInputsPass) {
  EXPECT_EQ(test::FirstFailingInput("subs", SubsFuzzOne, 30), "");
}

}  // namespace
}  // namespace vx2
