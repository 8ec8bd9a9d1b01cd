#include "selectview/item_list_marks.h"

#include <cstdlib>

#include "items/item_access.h"
#include "select/item_flags.h"
#include "select/search_criteria.h"
#include "ui/app.h"
#include "ui/main_screen_layout.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/walk_poll.h"

namespace vx2 {
namespace {

const std::string kAllDeleted = "All items are already deleted!";

bool AllDeleted(const App& app) {
  return app.counts.deleted + app.counts.recovery_deleted >= app.pkt.item_count;
}

// The share of the walk done, as the percentage bar on message line 2.
void ShowDone(App& app, int64_t done, int64_t total) {
  const int row = BottomRow(app.scr, main_screen::kMessageRowBefore1 + 2);
  ShowPct(app, row, main_screen::kMessageCol,
          static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace

ItemRange AskListRange(App& app, const std::string& verb) {
  Message(app, 2, "");
  return AskItemRange(app, verb, RangeEnds::kStopAtUnsetFrom);
}

void WalkItems(App& app, const ItemRange& r,
               const std::function<void(int32_t)>& visit) {
  Message(app, 1, "Processing - Please stand by...");
  Message(app, 2, "");
  const int64_t total = std::llabs(static_cast<int64_t>(r.to) - r.from) + 1;
  WalkRange(app, r.from, r.to, visit,
            [&](int64_t done) { ShowDone(app, done, total); });
}

void ItemListMassDelete(App& app) {
  if (AllDeleted(app)) return ErrorPause(app, kAllDeleted);
  if (!Ask(app, "Perform mass-delete?", true)) return;
  const ItemRange r = AskListRange(app, "Delete ");
  if (!r.Set()) return;
  bool matching = false;
  bool tagged = false;
  if (CountSFlags(app.search) > 0) {
    matching =
        Ask(app, "Delete only items matching defined search form?", false);
  }
  if (!matching && app.counts.tagged > 0) {
    tagged = Ask(app, "Delete only tagged items?", false);
  }
  if (!Ask(app, "ARE YOU SURE?", true)) return;
  WalkItems(app, r, [&](int32_t i) {
    IndexRecord rec;
    if (ReadIndex(app, i, &rec) != 0) return;
    const bool hit = rec.flags & kFlagHit;
    const bool wanted = tagged ? (rec.flags & kFlagTagged) || (matching && hit)
                        : matching ? hit
                                   : true;
    if (wanted) SetTag(app, i, kFlagDeleted, TagMode::kSet);
  });
}

void ItemListMassRestore(App& app) {
  if (app.counts.deleted == 0) {
    return ErrorPause(app, "There are no deleted items to recover!");
  }
  if (!Ask(app, "Perform mass-restore?", true)) return;
  const ItemRange r = AskListRange(app, "Restore ");
  if (!r.Set()) return;
  // Flag 4 stays: a blanked item is filler whatever the operator does.
  WalkItems(app, r,
            [&](int32_t i) { SetTag(app, i, kFlagDeleted, TagMode::kClear); });
}

void ItemListTruncate(App& app, int32_t selected) {
  if (AllDeleted(app)) return ErrorPause(app, kAllDeleted);
  if (!Ask(app, "Truncate packet here?", true) ||
      !Ask(app, "ARE YOU SURE?", true)) {
    return;
  }
  WalkItems(app, ItemRange{selected, app.pkt.item_count},
            [&](int32_t i) { SetTag(app, i, kFlagDeleted, TagMode::kSet); });
}

}  // namespace vx2
