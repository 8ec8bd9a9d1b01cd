#include "select/text_match.h"

#include <algorithm>

namespace vx2 {

UpperSearch::UpperSearch(std::string_view needle) : needle_(needle) {
  const size_t m = needle_.size();
  for (const char c : needle_) {
    const auto b = static_cast<uint8_t>(c);
    if (UpperByte(b) != b) impossible_ = true;
  }
  // How far the window may move when its last byte is b: from the last
  // place, before the final one, of the needle byte that b upper-cases to.
  // Only the byte itself and, for a capital, its small letter do.
  shift_.fill(static_cast<uint8_t>(std::min<size_t>(m, kMaxShift)));
  for (size_t j = 0; j + 1 < m; ++j) {
    const auto b = static_cast<uint8_t>(needle_[j]);
    const auto by =
        static_cast<uint8_t>(std::min<size_t>(m - 1 - j, kMaxShift));
    shift_[b] = by;
    if (b >= 'A' && b <= 'Z') shift_[b + ('a' - 'A')] = by;
  }
}

bool UpperSearch::In(std::string_view text) const {
  const size_t m = needle_.size();
  if (m == 0) return true;
  if (impossible_ || text.size() < m) return false;
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const auto* p = reinterpret_cast<const uint8_t*>(needle_.data());
  const uint8_t last = p[m - 1];
  const size_t end = text.size() - m;
  for (size_t i = 0; i <= end;) {
    const uint8_t b = t[i + m - 1];
    if (UpperByte(b) == last) {
      size_t j = 0;
      while (j + 1 < m && UpperByte(t[i + j]) == p[j]) ++j;
      if (j + 1 == m) return true;
    }
    i += shift_[b];
  }
  return false;
}

}  // namespace vx2
