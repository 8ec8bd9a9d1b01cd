// The validity rules of an item header, applied to every item the pre-scan
// meets and to every position the recovery tries.
#ifndef VX2_PACKET_VALIDATE_H_
#define VX2_PACKET_VALIDATE_H_

#include <cstdint>
#include <limits>

#include "packet/item_header.h"

namespace vx2 {

struct App;

// What the rules made of one header.
struct HeaderCheck {
  bool valid = false;
  // A blanked item's destination list was folded into its text; the header
  // changed and has to be written back when the item is taken.
  bool folded = false;
};

// The rules on a header read from `position` (counted from 1) of a file of
// `file_length` bytes. Folds a blanked item's list in `header` itself.
// Touches nothing else, so the recovery can try any position for nothing.
HeaderCheck CheckHeader(ItemHeader& header, int64_t position,
                        int64_t file_length);

// Checks the header in app.item.header_bytes, read from `position` of the
// packet file, and widens it into the current item record as GetItem does.
// A folded blanked item that is valid is written back at the position.
bool Validate(App& app, int16_t packet_fn, int64_t position);

namespace header_rules {

inline constexpr int kMaxDestinations = 4096;
inline constexpr int kMaxUser = 32767;
inline constexpr uint16_t kAnyUser = 65535;  // from user of system-made items
inline constexpr int kMaxText = 32767;

// What each main type asks of the rest of the header.
inline bool TypeRulesHold(const ItemHeader& h) {
  const int minor = h.minor_type;
  const int method = h.method;
  switch (h.main_type) {
    case 1:
      return method == 1;
    case 2:
    case 5:
    case 7:
      return h.dest_count == 0;
    case 16:
    case 17:
      return h.dest_count == 0 && !(minor == 0 && h.text_length == 0);
    case 18:
    case 19:
      return h.dest_count == 0 && h.text_length >= (minor > 0 ? 1 : 3);
    case 11:
    case 12:
      return method == 1 || method == minor % 256 + 256;
    case 14:
      return method == minor + 256;
    case 20:
      return !(minor == 1 && h.dest_count != 0);
    default:
      return true;
  }
}

}  // namespace header_rules

// Inline: the pre-scan tests a million headers a second.
inline HeaderCheck CheckHeader(ItemHeader& h, int64_t position,
                               int64_t file_length) {
  using namespace header_rules;
  HeaderCheck check;
  const bool blanked = h.main_type == kBlankedType;
  // A list of at most 4096 nodes.
  if (!blanked && (h.dest_count < 0 || h.dest_count > kMaxDestinations)) {
    return check;
  }
  // A blanked item carries no list; its words become text.
  if (blanked && h.dest_count != 0) {
    const int64_t text = static_cast<int64_t>(h.text_length) +
                         2 * static_cast<int64_t>(h.dest_count);
    if (text < std::numeric_limits<int32_t>::min() ||
        text > std::numeric_limits<int32_t>::max()) {
      return check;
    }
    h.text_length = static_cast<int32_t>(text);
    h.dest_count = 0;
    check.folded = true;
  }
  // An item smaller than its own header (a negative text length or list
  // count) would send the pre-scan backwards or nowhere.
  const int64_t size = h.Size();
  if (size < kHeaderSize) return check;
  // The item ends inside the file.
  if (position + size > file_length + 1) return check;
  // Filler is not looked into.
  if (blanked) {
    check.valid = true;
    return check;
  }
  // Users, types, text length and the addressing.
  if (h.to_user > kMaxUser) return check;
  if (h.from_user > kMaxUser && h.from_user != kAnyUser) return check;
  if (h.main_type < 1 || h.main_type > 64) return check;
  if (h.text_length < 0 || h.text_length > kMaxText) return check;
  if (h.from_node == 0 && h.from_user != kAnyUser) return check;
  if (h.dest_count == 0 && h.from_user != kAnyUser && h.to_node == 0) {
    return check;
  }
  if (h.to_node != 0 && h.dest_count != 0) return check;
  check.valid = TypeRulesHold(h);
  return check;
}

}  // namespace vx2

#endif  // VX2_PACKET_VALIDATE_H_
