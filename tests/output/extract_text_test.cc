#include "output/extract_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vx2 {
namespace {

// A text without an ANSI sequence is written at once, one with one line
// by line. Both must read the same: the lines of any text, followed by an
// ANSI line, come out as the text alone does (without its closing line
// end), then the ANSI line as it stands.
TEST(ExtractTextTest, AWholeTextReadsAsItsLinesOneByOne) {
  std::mt19937 rng(7);
  const std::string alphabet = std::string("ab |0127B\x03\x01\x02\x04\r\n", 15);
  for (int round = 0; round < 2000; ++round) {
    std::string body;
    const size_t length = rng() % 60;
    for (size_t i = 0; i < length; ++i) {
      body += alphabet[rng() % alphabet.size()];
    }
    body += "\r\n";
    ExtractOptions o;
    o.optional_lines = rng() % 2 == 0;
    o.colour = rng() % 2 == 0;
    o.force_lf = rng() % 2 == 0;
    SCOPED_TRACE(::testing::PrintToString(body) + " optional " +
                 std::to_string(o.optional_lines) + " colour " +
                 std::to_string(o.colour) + " lf " +
                 std::to_string(o.force_lf));
    BodyScratch scratch;
    std::string whole = "x";
    AppendBody(body, o, scratch, &whole);
    std::string with_ansi = "x";
    AppendBody(body + "\x1b[0m\r\n", o, scratch, &with_ansi);
    ASSERT_TRUE(whole.ends_with("\r\n"));
    EXPECT_EQ(with_ansi, whole.substr(0, whole.size() - 2) + "\x1b[0m\r\n");
  }
}

// The LF is forced after a bare CR before the line's colour codes come
// off: a code that takes the CR leaves the LF.
TEST(ExtractTextTest, TheForcedLfOutlivesACodeThatTakesTheCr) {
  ExtractOptions o;
  o.colour = false;
  BodyScratch scratch;
  std::string out;
  AppendBody("abc|1\rdef\r\n", o, scratch, &out);
  EXPECT_EQ(out, "abc\ndef\r\n\r\n");
}

// Rules that apply to a later line leave the lines before it as written.
TEST(ExtractTextTest, ARuleOnALaterLine) {
  ExtractOptions o;
  o.colour = false;
  BodyScratch scratch;
  std::string out;
  AppendBody("|14Plain\r\n\x02HELLO\r\nEnd\r", o, scratch, &out);
  EXPECT_EQ(out, "Plain\r\n" + std::string(38, ' ') + "HELLO\r\nEnd\r\n\r\n");
}

}  // namespace
}  // namespace vx2
