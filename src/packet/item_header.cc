#include "packet/item_header.h"

#include "platform/bytes.h"

namespace vx2 {

ItemHeader ItemHeader::Decode(const uint8_t* b) {
  ItemHeader h;
  h.to_node = GetU16(b + 0);
  h.to_user = GetU16(b + 2);
  h.from_node = GetU16(b + 4);
  h.from_user = GetU16(b + 6);
  h.main_type = GetU16(b + 8);
  h.minor_type = GetU16(b + 10);
  h.dest_count = GetI16(b + 12);
  h.stamp = GetU32(b + 14);
  h.text_length = GetI32(b + 18);
  h.method = GetU16(b + 22);
  return h;
}

void ItemHeader::Encode(uint8_t* b) const {
  PutU16(b + 0, to_node);
  PutU16(b + 2, to_user);
  PutU16(b + 4, from_node);
  PutU16(b + 6, from_user);
  PutU16(b + 8, main_type);
  PutU16(b + 10, minor_type);
  PutU16(b + 12, static_cast<uint16_t>(dest_count));
  PutU32(b + 14, stamp);
  PutU32(b + 18, static_cast<uint32_t>(text_length));
  PutU16(b + 22, method);
}

std::array<uint8_t, kHeaderSize> ItemHeader::Bytes() const {
  std::array<uint8_t, kHeaderSize> out{};
  Encode(out.data());
  return out;
}

}  // namespace vx2
