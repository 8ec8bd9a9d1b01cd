// The flags of the item index as the tests read them back.
#ifndef VX2_TESTS_SUPPORT_INDEX_FLAGS_H_
#define VX2_TESTS_SUPPORT_INDEX_FLAGS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "items/index_record.h"
#include "items/item_access.h"
#include "ui/app.h"

namespace vx2::test {

// The flags of an item; a failed read of its record fails the test.
inline uint8_t IndexFlags(App& app, int32_t item) {
  IndexRecord r;
  EXPECT_EQ(ReadIndex(app, item, &r), 0) << item;
  return r.flags;
}

// Items 1..count whose flags hold the bit.
inline std::vector<int32_t> ItemsWith(App& app, uint8_t bit) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i <= app.pkt.item_count; ++i) {
    if (IndexFlags(app, i) & bit) out.push_back(i);
  }
  return out;
}

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_INDEX_FLAGS_H_
