// The texts of a report can never drive a terminal: control characters,
// C1 controls and byte sequences that are not UTF-8 (overlong forms,
// surrogates) become "?", while UTF-8 names stay readable.
#include "check/shown_text.h"

#include <gtest/gtest.h>

namespace vx2::check {
namespace {

TEST(ShownTextTest, PrintableKeepsUtf8AndDefusesTheRest) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"P1.NET", "P1.NET"},
      {"\x1b[2J\x1b]0;title\a", "?[2J?]0;title?"},  // ESC, BEL
      {"a\rb\nc\td\x7f", "a?b?c?d?"},
      {"\xc2\x9b"
       "31m",
       "??31m"},                                 // C1 CSI in UTF-8
      {"caf\xc3\xa9", "caf\xc3\xa9"},            // é
      {"\xe2\x82\xac", "\xe2\x82\xac"},          // €, 3 bytes
      {"\xf0\x9f\x93\xa6", "\xf0\x9f\x93\xa6"},  // 4 bytes
      {"\xc0\xaf", "??"},                        // overlong "/"
      {"\xe0\x80\xaf", "???"},                   // overlong, 3 bytes
      {"\xed\xa0\x80", "???"},                   // surrogate D800
      {"\xed\xbf\xbf", "???"},                   // surrogate DFFF
      {"\xed\x9f\xbf", "\xed\x9f\xbf"},          // D7FF is a character
      {"\xf4\x90\x80\x80", "????"},              // beyond U+10FFFF
      {"\xc3", "?"},                             // cut short
      {"\x80x", "?x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.in), c.out) << c.in;
  }
}

TEST(ShownTextTest, NamesFromTheBbsFilesAreCodePage437) {
  // A network name with a box-drawing byte and a control code.
  EXPECT_EQ(FromCp437("Net\xcd\x1b"), "Net\xe2\x95\x90\xe2\x86\x90");
  EXPECT_EQ(Grouped(1234567), "1,234,567");
  EXPECT_EQ(Grouped(-1234), "-1,234");
}

}  // namespace
}  // namespace vx2::check
