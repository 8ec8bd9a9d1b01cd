/*
 * Encodes an item header into a byte array returned by value.
 */
#include "packet/item_header.h"

#include "platform/bytes.h"

namespace vx2 {

std::array<uint8_t, kHeaderSize> ItemHeader::Bytes() const {
  std::array<uint8_t, kHeaderSize> out{};
  Encode(out.data());
  return out;
}

}  // namespace vx2
