#include "check/shown_text.h"

#include <cstdint>

#include "items/helpers.h"
#include "platform/cp437.h"

namespace vx2::check {
namespace {

// The length of the UTF-8 sequence at s[i] when it is a valid one of a
// character that is not a control character; 0 otherwise.
size_t PrintableSequence(std::string_view s, size_t i) {
  const auto c = static_cast<uint8_t>(s[i]);
  if (c < 0x20 || c == 0x7F) return 0;
  if (c < 0x80) return 1;
  size_t n = 0;
  char32_t ch = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    ch = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    ch = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    ch = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[n] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF ||
      (ch >= 0x80 && ch <= 0x9F)) {
    return 0;
  }
  return n;
}

}  // namespace

std::string FromCp437(std::string_view text) { return Cp437ToUtf8(text); }

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = PrintableSequence(text, i);
    if (n == 0) {
      out.push_back('?');
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string Grouped(int64_t n) {
  if (n < 0) return "-" + Grouped(-n);
  return Format(std::to_string(n));
}

}  // namespace vx2::check
