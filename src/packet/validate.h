// The validity rules of an item header, applied to every item the pre-scan
// meets and to every position the recovery tries.
#ifndef VX2_PACKET_VALIDATE_H_
#define VX2_PACKET_VALIDATE_H_

#include <cstdint>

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

}  // namespace vx2

#endif  // VX2_PACKET_VALIDATE_H_
