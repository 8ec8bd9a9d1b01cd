// The 24-byte header of every packet item. The one place that knows its
// byte layout.
#ifndef VX2_PACKET_ITEM_HEADER_H_
#define VX2_PACKET_ITEM_HEADER_H_

#include <array>
#include <cstdint>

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
  void Encode(uint8_t* bytes) const;
  std::array<uint8_t, kHeaderSize> Bytes() const;
};

}  // namespace vx2

#endif  // VX2_PACKET_ITEM_HEADER_H_
