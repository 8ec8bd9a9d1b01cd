// What extraction writes for one item: the boxed header block and the
// message text cleaned line by line. Plain functions of their inputs, so
// that the formats can be held against whole expected files.
#ifndef VX2_OUTPUT_EXTRACT_TEXT_H_
#define VX2_OUTPUT_EXTRACT_TEXT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vx2 {

// The answers to the settings questions that shape the text.
struct ExtractOptions {
  bool header = true;          // the boxed header block of each item
  bool optional_lines = true;  // lines that start with code 4 + a digit
  bool colour = true;          // the BBS's colour codes kept
  bool force_lf = true;        // an LF after every CR that has none
};

// The fields at the front of an e-mail or post text.
struct HeaderFields {
  std::string recipient;  // main type 7 only
  std::string title;
  std::string author;
  std::string date;
};

// Takes the recipient name (main type 7: up to a zero byte), the title (up
// to a zero byte), the author and the date (each up to CR LF) off the front
// of the text, colour codes removed. *body is what follows them. False when
// a terminator is missing.
bool TakeHeaderFields(uint32_t main_type, std::string_view text,
                      HeaderFields* fields, std::string_view* body);

// One field of the header block: its 6-character label and its value.
using HeaderLine = std::pair<std::string_view, std::string_view>;

// Appends the header block: a frame of 79-character lines around one line
// per field (the value cut or padded to 66 characters), then an empty
// line. Every line ends with CR LF.
void AppendHeaderBlock(std::span<const HeaderLine> lines, std::string* out);

// Room for the lines that change, kept from text to text so that a long
// range allocates nothing per item.
struct BodyScratch {
  std::string body;    // a text's rest, to be written line by line
  std::string forced;  // a line with its forced LF
  std::string line;
  std::string visible;
};

// Appends the message text line by line as the options ask (a line ends at
// a CR, with the LF right after it), then one CR LF unless the last line
// held an ANSI sequence.
void AppendBody(std::string_view body, const ExtractOptions& options,
                BodyScratch& scratch, std::string* out);

}  // namespace vx2

#endif  // VX2_OUTPUT_EXTRACT_TEXT_H_
