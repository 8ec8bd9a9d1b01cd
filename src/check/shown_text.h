// Texts of a report in UTF-8 that can never drive a terminal: the names
// the BBS's files hold are code page 437, file names and messages are the
// system's bytes.
#ifndef VX2_CHECK_SHOWN_TEXT_H_
#define VX2_CHECK_SHOWN_TEXT_H_

#include <string>
#include <string_view>

namespace vx2::check {

// A name read from a BBS file (a network's name): every byte as its PC
// glyph.
std::string FromCp437(std::string_view text);

// A file name or a message: valid UTF-8 stays, a control character or a
// byte that is not UTF-8 becomes "?".
std::string Printable(std::string_view text);

// A number with its digits grouped by three: 1234567 as "1,234,567".
std::string Grouped(int64_t n);

}  // namespace vx2::check

#endif  // VX2_CHECK_SHOWN_TEXT_H_
