// The PC character set (code page 437) in Unicode: every byte of a cell is
// drawn as the glyph the PC showed for it, the control codes included.
#ifndef VX2_PLATFORM_CP437_H_
#define VX2_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2 {

// The Unicode character of a CP437 byte: 0x01-0x1F and 0x7F as their PC
// glyphs (smileys, card suits, arrows, the house), 0x00 as a blank and
// 0xFF as a no-break space.
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte 0x80-0xFF that shows a Unicode character, or -1 when the
// upper half of the code page has none. Typed characters map back through
// this; the glyphs of the control codes are never taken for input.
int UnicodeToCp437High(char32_t ch);

// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t ch);

// Every byte of CP437 text as its glyph in UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace vx2

#endif  // VX2_PLATFORM_CP437_H_
