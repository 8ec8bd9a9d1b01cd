// The four counters of the item flags, kept only by SetTag.
#ifndef VX2_SELECT_ITEM_FLAGS_H_
#define VX2_SELECT_ITEM_FLAGS_H_

#include <cstdint>

namespace vx2 {

struct App;

struct FlagCounters {
  int32_t tagged = 0;            // TaggedCount: items with flag 1
  int32_t deleted = 0;           // DeletedCount: flag 2
  int32_t recovery_deleted = 0;  // RecoveryDeletedCount: flag 4
  int32_t hits = 0;              // HitCount: flag 8
  void Reset() { *this = FlagCounters{}; }
};

enum class TagMode { kSet = 1, kClear = 2, kToggle = 3 };

// Changes one flag bit (1, 2, 4 or 8) of an item's index record and keeps
// the counter of that bit.
void SetTag(App& app, int32_t item, uint8_t bit, TagMode mode);

}  // namespace vx2

#endif  // VX2_SELECT_ITEM_FLAGS_H_
