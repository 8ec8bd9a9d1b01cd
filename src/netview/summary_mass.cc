#include "netview/summary_mass.h"

#include <algorithm>
#include <string>

#include "items/item_access.h"
#include "packet/item_header.h"
#include "select/item_flags.h"
#include "ui/app.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/walk_poll.h"

namespace vx2 {
namespace {

void ShowReading(App& app, int32_t k) {
  Message(app, 1, "Reading item #" + std::to_string(k) + "...");
}

// Whether there is something to do; the error (and with it the low tone)
// when there is not, else the question of delete and restore.
bool WantsChange(App& app, const SummaryRow& row, SummaryMass op) {
  switch (op) {
    case SummaryMass::kTag:
      if (row.tagged != row.count) return true;
      ErrorPause(app, "This type is already tagged!");
      return false;
    case SummaryMass::kUntag:
      if (row.tagged != 0) return true;
      ErrorPause(app, "This type is not tagged!");
      return false;
    case SummaryMass::kDelete:
      if (row.main_type == kBlankedType || row.deleted == row.count) {
        ErrorPause(app, "This type is already deleted!");
        return false;
      }
      Message(app, 2, "");
      return Ask(app, "Perform mass-delete?", true);
    case SummaryMass::kRestore:
      if (row.main_type == kBlankedType) {
        ErrorPause(app, "This type cannot be restored!");
        return false;
      }
      if (row.deleted == 0) {
        ErrorPause(app, "This type is not deleted!");
        return false;
      }
      Message(app, 2, "");
      return Ask(app, "Perform mass-restore?", true);
  }
  return false;
}

// Changes the mark of one item of the row when it is not in the wanted
// state, and the row's count with it.
void Change(App& app, int32_t k, uint8_t flags, SummaryRow& row,
            SummaryMass op) {
  const bool tagged = flags & kFlagTagged;
  const bool marked = flags & kFlagDeleted;
  // A blanked item counts as deleted whatever its operator's mark says.
  const bool blanked = flags & kFlagBlanked;
  switch (op) {
    case SummaryMass::kTag:
      if (tagged) return;
      SetTag(app, k, kFlagTagged, TagMode::kSet);
      ++row.tagged;
      return;
    case SummaryMass::kUntag:
      if (!tagged) return;
      SetTag(app, k, kFlagTagged, TagMode::kClear);
      --row.tagged;
      return;
    case SummaryMass::kDelete:
      if (marked) return;
      SetTag(app, k, kFlagDeleted, TagMode::kSet);
      if (!blanked) ++row.deleted;
      return;
    case SummaryMass::kRestore:
      if (!marked) return;
      SetTag(app, k, kFlagDeleted, TagMode::kClear);
      if (!blanked) --row.deleted;
      return;
  }
}

}  // namespace

void SummaryMassChange(App& app, SummaryRow& row, SummaryMass op) {
  if (!WantsChange(app, row, op)) return;
  const int32_t items = app.pkt.item_count;
  if (items <= 0) return ShowReading(app, items);  // nothing to walk
  WalkRange(
      app, 1, items,
      [&](int32_t k) {
        if (!GetItem(app, k)) {
          ErrorPause(app, "Unable to read item #" + std::to_string(k) + "!");
          return false;
        }
        if (OfSummaryRow(row, app.item)) {
          Change(app, k, app.item.index.flags, row, op);
        }
        return true;
      },
      // The item being read; the last one at the end.
      [&](int64_t done) {
        ShowReading(app,
                    static_cast<int32_t>(std::min<int64_t>(done + 1, items)));
      });
}

}  // namespace vx2
