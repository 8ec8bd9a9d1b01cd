// The text criterion of the search: whether a text, upper-cased, holds the
// form's text. Upper case is that of the system: only the letters a to z
// change; every other byte, those of the PC character set above 127
// included, stays as it is, whatever the locale.
#ifndef VX2_SELECT_TEXT_MATCH_H_
#define VX2_SELECT_TEXT_MATCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx2 {

// Byte b upper-cased.
inline constexpr uint8_t UpperByte(uint8_t b) {
  return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - ('a' - 'A')) : b;
}

// Finds a fixed text in upper-cased texts without upper-casing or copying
// them: a Horspool search whose shift table is built for the raw bytes.
class UpperSearch {
 public:
  explicit UpperSearch(std::string_view needle);
  // Whether `text` upper-cased holds the needle. An empty needle is in
  // every text; a needle holding a small letter is in none, since no byte
  // of an upper-cased text is one.
  bool In(std::string_view text) const;
  size_t size() const { return needle_.size(); }

 private:
  std::string_view needle_;
  bool impossible_ = false;
  // A shorter shift than the table allows is always safe.
  static constexpr size_t kMaxShift = 255;
  std::array<uint8_t, 256> shift_;
};

}  // namespace vx2

#endif  // VX2_SELECT_TEXT_MATCH_H_
