/*
 * Returns an index record as a 19-byte array, its layout left to Encode.
 */
#include "items/index_record.h"

#include "platform/bytes.h"

namespace vx2 {

std::array<uint8_t, kIndexRecordSize> IndexRecord::Bytes() const {
  std::array<uint8_t, kIndexRecordSize> out{};
  Encode(out.data());
  return out;
}

}  // namespace vx2
