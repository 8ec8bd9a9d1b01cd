/*
 * Steps through the index one item at a time, wrapping at both ends, and passes over records that
 * cannot be read.
 */
#include "select/find_flagged.h"

#include "items/index_record.h"
#include "items/item_access.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/walk_poll.h"

namespace vx2 {

int32_t FindFlagged(App& app, int32_t start, uint8_t bit, bool backwards) {
  const int32_t count = app.pkt.item_count;
  if (count <= 0) return -1;
  // Puts a start outside 1..count where the first step reaches an end: with 10 items, 0 becomes 10
  // forwards and the walk begins at 1.
  int32_t n = start < 1 || start > count ? (backwards ? 1 : count) : start;
  WalkPoll poll(app);  // no progress: the clock and the break keys
  for (int32_t visited = 0; visited < count; ++visited) {
    poll.Next();
    if (backwards) {
      n = n <= 1 ? count : n - 1;
    } else {
      n = n >= count ? 1 : n + 1;
    }
    IndexRecord r;
    if (ReadIndex(app, n, &r) == err::kNone && (r.flags & bit) != 0) return n;
  }
  return -1;
}

}  // namespace vx2
