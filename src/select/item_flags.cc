/*
 * Changes a flag bit in an item's index record and moves the matching counter in app.counts with
 * it. SetTag reads the record, counts up or down when the bit really changes, and writes the
 * record back. A record that cannot be read is logged and leaves the counters alone.
 */
#include "select/item_flags.h"

#include "items/item_access.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"

namespace vx2 {
namespace {

// The counter of a flag bit and whether it may count one more item: tags
// and hits up to the number of items, the two kinds of deletion together
// below it.
int32_t* CounterOf(FlagCounters& c, uint8_t bit) {
  switch (bit) {
    case kFlagTagged:
      return &c.tagged;
    case kFlagDeleted:
      return &c.deleted;
    case kFlagBlanked:
      return &c.recovery_deleted;
    case kFlagHit:
      return &c.hits;
    default:
      // Such a bit is still changed in the record by SetTag, but nothing is counted.
      return nullptr;
  }
}

bool MayCountUp(const App& app, uint8_t bit) {
  const FlagCounters& c = app.counts;
  const int32_t items = app.pkt.item_count;
  switch (bit) {
    case kFlagTagged:
      return c.tagged < items;
    case kFlagHit:
      return c.hits < items;
    default:
      // The two deletions share one limit: with 10 items, 6 deleted and 3 blanked leave room for
      // one more of either kind.
      return c.deleted + c.recovery_deleted < items;
  }
}

void CountUp(App& app, uint8_t bit) {
  int32_t* counter = CounterOf(app.counts, bit);
  if (counter != nullptr && MayCountUp(app, bit)) ++*counter;
}

void CountDown(App& app, uint8_t bit) {
  int32_t* counter = CounterOf(app.counts, bit);
  if (counter != nullptr && *counter > 0) --*counter;
}

}  // namespace

void SetTag(App& app, int32_t item, uint8_t bit, TagMode mode) {
  IndexRecord record;
  if (const int e = ReadIndex(app, item, &record); e != err::kNone) {
    ErrLog(app, e, "SetTag");
    return;
  }
  const bool was_set = (record.flags & bit) != 0;
  switch (mode) {
    case TagMode::kSet:
      if (!was_set) {
        record.flags |= bit;
        CountUp(app, bit);
      }
      break;
    case TagMode::kClear:
      if (was_set) {
        record.flags &= static_cast<uint8_t>(~bit);
        CountDown(app, bit);
      }
      break;
    case TagMode::kToggle:
      record.flags ^= bit;
      if (was_set) {
        CountDown(app, bit);
      } else {
        CountUp(app, bit);
      }
      break;
  }
  // The record is written back even when the bit already stood as wanted.
  if (const int e = WriteIndex(app, item, record); e != err::kNone) {
    ErrLog(app, e, "SetTag");
  }
}

}  // namespace vx2
