/*
 * Pins the code page 437 tables in both directions: single bytes to Unicode, the upper half back
 * to bytes, and whole strings to UTF-8. Control codes count as glyphs here, except that byte 0
 * becomes a space.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace vx2 {
namespace {

TEST(Cp437Test, GlyphsOfTheWholePage) {
  const std::vector<std::pair<uint8_t, char32_t>> cases = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'},
      {0x04, U'\u2666'}, {0x05, U'\u2663'}, {0x06, U'\u2660'},
      {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
      {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9C, U'\u00A3'},
      {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'},
      {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xBB, U'\u2557'},
      {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'},
      {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'},
      {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, ch] : cases) {
    EXPECT_EQ(Cp437ToUnicode(byte), ch) << int{byte};
  }
}

TEST(Cp437Test, UpperHalfIsOneToOneAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 0x80; b < 0x100; ++b) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(b));
    // The insert fails if an earlier byte gave the same character, which would make the way back
    // ambiguous.
    EXPECT_TRUE(seen.insert(ch).second) << b;
    EXPECT_EQ(UnicodeToCp437High(ch), b);
  }
  // 'A' is on the page at 0x41, but the reverse lookup covers 0x80 to 0xFF and answers -1 for the
  // rest.
  EXPECT_EQ(UnicodeToCp437High(U'A'), -1);
  EXPECT_EQ(UnicodeToCp437High(U'\u263A'), -1);  // a control code's glyph
  EXPECT_EQ(UnicodeToCp437High(U'\u20AC'), -1);  // the euro sign
}

TEST(Cp437Test, TextToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("A\xC9\xCD\xBB\x03\x7F\xFF"),
            "A\u2554\u2550\u2557\u2665\u2302\u00A0");
  // An escape byte is an arrow glyph: no text can drive the terminal.
  EXPECT_EQ(Cp437ToUtf8("\x1b[2J"), "\u2190[2J");
  // The length is given because a plain literal would end at the zero byte and test an empty
  // string.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\0", 1)), " ");
}

}  // namespace
}  // namespace vx2
