// The 24-byte header of every packet item. The one place that knows its
// byte layout.
#ifndef VX2_PACKET_ITEM_HEADER_H_
#define VX2_PACKET_ITEM_HEADER_H_

#include <array>
#include <cstdint>

#include "platform/bytes.h"

namespace vx2 {

// Main type of a blanked item: filler that no view interprets.
constexpr uint32_t kBlankedType = 65535;
constexpr int kHeaderSize = 24;

struct ItemHeader {
  uint16_t to_node = 0;     // offset 0
  uint16_t to_user = 0;     // offset 2
  uint16_t from_node = 0;   // offset 4
  uint16_t from_user = 0;   // offset 6
  uint16_t main_type = 0;   // offset 8
  uint16_t minor_type = 0;  // offset 10
  int16_t dest_count = 0;   // offset 12, signed
  uint32_t stamp = 0;       // offset 14, seconds since 1970 local time
  int32_t text_length = 0;  // offset 18, signed
  uint16_t method = 0;      // offset 22

  // Bytes the item occupies: header, destination list and text.
  int64_t Size() const {
    return kHeaderSize + 2 * static_cast<int64_t>(dest_count) + text_length;
  }

  static ItemHeader Decode(const uint8_t* bytes);
  // The same into a header kept elsewhere, field by field: a header
  // returned and copied is assembled on the stack and read back wider than
  // it was written, a stall per item.
  static void Decode(const uint8_t* bytes, ItemHeader* header);
  void Encode(uint8_t* bytes) const;
  std::array<uint8_t, kHeaderSize> Bytes() const;
};

// Inline: the pre-scan decodes a million headers a second.
inline void ItemHeader::Decode(const uint8_t* b, ItemHeader* h) {
  h->to_node = GetU16(b + 0);
  h->to_user = GetU16(b + 2);
  h->from_node = GetU16(b + 4);
  h->from_user = GetU16(b + 6);
  h->main_type = GetU16(b + 8);
  h->minor_type = GetU16(b + 10);
  h->dest_count = GetI16(b + 12);
  h->stamp = GetU32(b + 14);
  h->text_length = GetI32(b + 18);
  h->method = GetU16(b + 22);
}

inline ItemHeader ItemHeader::Decode(const uint8_t* b) {
  ItemHeader h;
  Decode(b, &h);
  return h;
}

inline void ItemHeader::Encode(uint8_t* b) const {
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

}  // namespace vx2

#endif  // VX2_PACKET_ITEM_HEADER_H_
