// The fuzz target's entry on a few thousand pseudo-random inputs, so that
// every test build runs it briefly (the fuzzer itself needs clang).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/ansi_fuzz_entry.h"

namespace vx2 {
namespace {

// Bytes that steer the interpreter, so that random input reaches its
// sequences, codes and music rather than only printing.
const std::string kTokens[] = {
    "\x1b[", "\x1b[M", "\x1b[M ", ";",  "\r\n", "\r", "|",  "|1",          "|B",
    "\x03",  "\x0e",   "\x07",    "\b", "\x0c", "A",  "B",  "C",           "D",
    "H",     "f",      "J",       "K",  "m",    "s",  "u",  "1",           "5",
    "25",    "99",     "80",      "0",  ".",    "#",  "-",  "<",           ">",
    "O",     "L",      "T",       "P",  "N",    "MS", "MB", "999999999999"};

std::vector<uint8_t> RandomInput(std::mt19937& rng) {
  std::vector<uint8_t> in;
  in.push_back(static_cast<uint8_t>(rng()));  // the settings byte
  const size_t pieces = rng() % 120;
  for (size_t i = 0; i < pieces; ++i) {
    const uint32_t r = rng();
    if (r % 3 == 0) {
      in.push_back(static_cast<uint8_t>(r >> 8));
    } else {
      const std::string& t = kTokens[(r >> 8) % std::size(kTokens)];
      in.insert(in.end(), t.begin(), t.end());
    }
  }
  return in;
}

TEST(AnsiFuzzSmokeTest, RandomInputsKeepTheOutputStateInRange) {
  std::mt19937 rng(20261231);
  for (int n = 0; n < 3000; ++n) {
    const std::vector<uint8_t> in = RandomInput(rng);
    ASSERT_TRUE(AnsiFuzzOne(in.data(), in.size())) << "input " << n;
  }
  // Long runs: a screenful of wrapping and an endless open sequence.
  std::vector<uint8_t> wide(1, 0);
  wide.insert(wide.end(), 100000, 'x');
  EXPECT_TRUE(AnsiFuzzOne(wide.data(), wide.size()));
  std::vector<uint8_t> open = {2, 0x1b, '[', 'M'};
  open.insert(open.end(), 200000, 'A');
  EXPECT_TRUE(AnsiFuzzOne(open.data(), open.size()));
}

}  // namespace
}  // namespace vx2
