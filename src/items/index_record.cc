#include "items/index_record.h"

#include "platform/bytes.h"

namespace vx2 {

IndexRecord IndexRecord::Decode(const uint8_t* b) {
  IndexRecord r;
  r.position = GetI32(b + 0);
  r.text_length = GetI32(b + 4);
  r.main_type = GetU16(b + 8);
  r.minor_type = GetU16(b + 10);
  r.from_node = GetU16(b + 12);
  r.destination = GetU16(b + 14);
  r.age = GetU16(b + 16);
  r.flags = b[18];
  return r;
}

void IndexRecord::Encode(uint8_t* b) const {
  PutU32(b + 0, static_cast<uint32_t>(position));
  PutU32(b + 4, static_cast<uint32_t>(text_length));
  PutU16(b + 8, main_type);
  PutU16(b + 10, minor_type);
  PutU16(b + 12, from_node);
  PutU16(b + 14, destination);
  PutU16(b + 16, age);
  b[18] = flags;
}

std::array<uint8_t, kIndexRecordSize> IndexRecord::Bytes() const {
  std::array<uint8_t, kIndexRecordSize> out{};
  Encode(out.data());
  return out;
}

}  // namespace vx2
