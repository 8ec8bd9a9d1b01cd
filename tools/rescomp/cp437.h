// Code page 437 and Unicode: the resource sources are UTF-8 text, the
// resource file holds CP437 bytes.
#ifndef VX2_TOOLS_RESCOMP_CP437_H_
#define VX2_TOOLS_RESCOMP_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2::rescomp {

// The character a CP437 byte shows (0x01-0x1F and 0x7F as their PC glyphs,
// 0xFF as a no-break space).
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte of a character; false when code page 437 has none.
bool UnicodeToCp437(char32_t ch, uint8_t* byte);

// Decodes one UTF-8 character at text[*pos] and moves *pos past it; false
// on a malformed sequence.
bool NextUtf8(std::string_view text, size_t* pos, char32_t* ch);

// Appends the UTF-8 form of a character.
void AppendUtf8(char32_t ch, std::string* out);

}  // namespace vx2::rescomp

#endif  // VX2_TOOLS_RESCOMP_CP437_H_
