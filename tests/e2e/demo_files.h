// The files of the demo BBS as the end-to-end tests change and read them:
// the items of a packet as they lie on disk, and the options of BRIQ.INI.
#ifndef VX2_TESTS_E2E_DEMO_FILES_H_
#define VX2_TESTS_E2E_DEMO_FILES_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/bytes.h"
#include "fixtures/packet_items.h"
#include "support/test_app.h"

namespace vx2::test {

using fixture::Bytes;

// One item of a packet file as it lies on disk.
struct ItemSpan {
  size_t offset;  // 0-based
  size_t size;    // header + 2 x destination count + text length
  uint16_t main_type;
  int16_t dest_count;
};

// Walks the items of a packet that starts with an item and has no damage.
inline std::vector<ItemSpan> WalkItems(const Bytes& packet) {
  std::vector<ItemSpan> items;
  size_t at = 0;
  while (at + fixture::kItemHeaderSize <= packet.size()) {
    const auto dest_count =
        static_cast<int16_t>(fixture::Get16(packet, at + 12));
    const auto text_length =
        static_cast<int32_t>(fixture::Get32(packet, at + 18));
    const size_t size = fixture::kItemHeaderSize + 2 * dest_count + text_length;
    items.push_back({at, size, fixture::Get16(packet, at + 8), dest_count});
    at += size;
  }
  EXPECT_EQ(at, packet.size()) << "the packet does not end with an item";
  return items;
}

// Sets an option of the demo's BRIQ.INI, whose key lines read four
// blanks, the key in 19 columns, "= " and the value.
inline std::string SetOption(std::string ini, const std::string& key,
                             const std::string& value) {
  std::string field = "    " + key;
  field.resize(4 + 19, ' ');
  field += "= ";
  const size_t at = ini.find(field);
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return ini;
  const size_t end = ini.find("\r\n", at);
  return ini.replace(at, end - at, field + value);
}

inline Bytes ReadBytes(const TempDir& dir, const std::string& name) {
  const std::string text = dir.Read(name);
  return Bytes(text.begin(), text.end());
}

// The 1-based number of the first item of a main type, 0 when none is.
inline int FirstOfType(const std::vector<ItemSpan>& items, uint16_t type) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].main_type == type) return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace vx2::test

#endif  // VX2_TESTS_E2E_DEMO_FILES_H_
