// The 19-byte record of the item index file, one per item. The one place
// that knows its byte layout.
#ifndef VX2_ITEMS_INDEX_RECORD_H_
#define VX2_ITEMS_INDEX_RECORD_H_

#include <array>
#include <cstdint>

#include "platform/bytes.h"

namespace vx2 {

constexpr int kIndexRecordSize = 19;

// Item flag bits of the last byte.
constexpr uint8_t kFlagTagged = 1;
constexpr uint8_t kFlagDeleted = 2;  // deleted by the operator
constexpr uint8_t kFlagBlanked = 4;  // blanked in the packet file
constexpr uint8_t kFlagHit = 8;      // search hit

// Age cache value of an item older than 999 hours.
constexpr uint16_t kAgeTooOld = 65535;

struct IndexRecord {
  int32_t position = 0;     // offset 0: header position, counted from 1
  int32_t text_length = 0;  // offset 4
  uint16_t main_type = 0;   // offset 8
  uint16_t minor_type = 0;  // offset 10
  uint16_t from_node = 0;   // offset 12
  // offset 14: to node without a list, the single entry of a one-entry
  // list, else the number of entries
  uint16_t destination = 0;
  uint16_t age = 0;   // offset 16: age cache in hours, kAgeTooOld above 999
  uint8_t flags = 0;  // offset 18

  bool Deleted() const { return flags & (kFlagDeleted | kFlagBlanked); }

  static IndexRecord Decode(const uint8_t* bytes);
  // The flags alone, for walks that read them for every item.
  static uint8_t Flags(const uint8_t* bytes) { return bytes[18]; }
  // The same into a record kept elsewhere, field by field (see
  // ItemHeader::Decode).
  static void Decode(const uint8_t* bytes, IndexRecord* record);
  void Encode(uint8_t* bytes) const;
  std::array<uint8_t, kIndexRecordSize> Bytes() const;
};

// Inline: the pre-scan writes a million records a second.
inline void IndexRecord::Decode(const uint8_t* b, IndexRecord* r) {
  r->position = GetI32(b + 0);
  r->text_length = GetI32(b + 4);
  r->main_type = GetU16(b + 8);
  r->minor_type = GetU16(b + 10);
  r->from_node = GetU16(b + 12);
  r->destination = GetU16(b + 14);
  r->age = GetU16(b + 16);
  r->flags = b[18];
}

inline IndexRecord IndexRecord::Decode(const uint8_t* b) {
  IndexRecord r;
  Decode(b, &r);
  return r;
}

inline void IndexRecord::Encode(uint8_t* b) const {
  PutU32(b + 0, static_cast<uint32_t>(position));
  PutU32(b + 4, static_cast<uint32_t>(text_length));
  PutU16(b + 8, main_type);
  PutU16(b + 10, minor_type);
  PutU16(b + 12, from_node);
  PutU16(b + 14, destination);
  PutU16(b + 16, age);
  b[18] = flags;
}

}  // namespace vx2

#endif  // VX2_ITEMS_INDEX_RECORD_H_
