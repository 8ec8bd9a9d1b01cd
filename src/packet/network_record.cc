#include "packet/network_record.h"

#include <cstring>
#include <string_view>

#include "config/host_config.h"
#include "ui/app.h"

namespace vx2 {
namespace {

// Offsets and widths of the record's fields.
constexpr int kTypeOffset = 0;  // 8-bit, read but not used
constexpr int kNameOffset = 1;  // 16 bytes, ends at the first zero byte
constexpr int kNameWidth = 16;
constexpr int kDirOffset = 17;  // 69 bytes, ends at the first zero byte
constexpr int kDirWidth = 69;
constexpr int kNodeOffset = 86;  // 16-bit unsigned: this system's node
// Bytes 88..99 are not used.

std::string ZeroEnded(const uint8_t* field, int width) {
  const auto* text = reinterpret_cast<const char*>(field);
  const void* zero = std::memchr(text, 0, static_cast<size_t>(width));
  const size_t length =
      zero != nullptr
          ? static_cast<size_t>(static_cast<const char*>(zero) - text)
          : static_cast<size_t>(width);
  return std::string(text, length);
}

}  // namespace

Network DecodeNetworkRecord(App& app, const uint8_t* record) {
  Network net;
  net.type = record[kTypeOffset];
  net.name = ZeroEnded(record + kNameOffset, kNameWidth);
  net.dir =
      CompleteDir(DosPath(app, ZeroEnded(record + kDirOffset, kDirWidth)));
  net.node = static_cast<uint16_t>(record[kNodeOffset] |
                                   (record[kNodeOffset + 1] << 8));
  return net;
}

int32_t NetworkRecordCount(int64_t length) {
  if (length <= 0) return 0;
  const int64_t whole = length / kNetworkRecordSize;
  const int64_t rest = length % kNetworkRecordSize;
  int64_t rounded = whole;
  if (rest * 2 > kNetworkRecordSize ||
      (rest * 2 == kNetworkRecordSize && whole % 2 != 0)) {
    rounded = whole + 1;
  }
  if (rounded == 0 || rounded != whole) return 0;
  return static_cast<int32_t>(whole);
}

}  // namespace vx2
