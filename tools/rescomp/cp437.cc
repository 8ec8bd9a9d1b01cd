#include "rescomp/cp437.h"

#include "platform/cp437.h"

namespace vx2::rescomp {

char32_t Cp437ToUnicode(uint8_t byte) {
  // The one table of the program; byte 0 is no glyph in a source.
  return byte == 0 ? 0 : vx2::Cp437ToUnicode(byte);
}

bool UnicodeToCp437(char32_t ch, uint8_t* byte) {
  if (ch >= 0x20 && ch < 0x7F) {
    *byte = static_cast<uint8_t>(ch);
    return true;
  }
  if (ch == 0) return false;  // never part of a source text
  // Look-alikes that editors put in for the PC glyphs.
  if (ch == 0x03BC) ch = 0x00B5;  // Greek mu for the micro sign
  if (ch == 0x03B2) ch = 0x00DF;  // Greek beta for sharp s
  for (int b = 1; b < 256; ++b) {
    if (Cp437ToUnicode(static_cast<uint8_t>(b)) == ch) {
      *byte = static_cast<uint8_t>(b);
      return true;
    }
  }
  return false;
}

bool NextUtf8(std::string_view text, size_t* pos, char32_t* ch) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t i = *pos;
  if (i >= text.size()) return false;
  const uint8_t b0 = byte(i);
  int extra = 0;
  char32_t value = 0;
  if (b0 < 0x80) {
    value = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    value = b0 & 0x07;
  } else {
    return false;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (value < kMin[extra] || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  *pos = i + 1 + static_cast<size_t>(extra);
  *ch = value;
  return true;
}

void AppendUtf8(char32_t ch, std::string* out) { vx2::AppendUtf8(*out, ch); }

}  // namespace vx2::rescomp
