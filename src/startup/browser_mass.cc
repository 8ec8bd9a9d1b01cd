// Marks over many items: mass delete (Ctrl+D), mass restore (Ctrl+R) and
// truncate here (Alt+T). They only set flags in the item index; the packet
// changes when it is rewritten.
#include <string>

#include "select/search_criteria.h"
#include "startup/browser_state.h"
#include "ui/app.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/walk_poll.h"

namespace vx2 {
namespace {

const std::string kAllDeleted = "All items are already deleted!";

// Visits the range from its first end to its second, downwards when the
// first is larger, with the keyboard polled on the way.
template <typename Visit>
void Walk(App& app, const ItemRange& r, Visit visit) {
  WalkRange(app, r.from, r.to, visit);
}

bool AllDeleted(const App& app) {
  return app.counts.deleted + app.counts.recovery_deleted >= app.pkt.item_count;
}

}  // namespace

void MassDelete(BrowserState& b) {
  App& app = b.app;
  if (AllDeleted(app)) {
    ErrorPause(app, kAllDeleted);
    Redraw(b);
    return;
  }
  if (!Ask(app, "Perform mass-delete?", true)) return Redraw(b);
  const ItemRange range = AskItemRange(app, "Delete ", RangeEnds::kAskBoth);
  if (range.Set()) {
    bool matching = false;
    bool tagged = false;
    if (CountSFlags(app.search) > 0) {
      matching =
          Ask(app, "Delete only items matching defined search form?", false);
    }
    if (app.counts.tagged > 0 && !matching) {
      tagged = Ask(app, "Delete only tagged items?", false);
    }
    if (Ask(app, "ARE YOU SURE?", true)) {
      Walk(app, range, [&](int32_t i) {
        IndexRecord r;
        if (ReadIndex(app, i, &r) != 0) return;
        if (tagged && !(r.flags & kFlagTagged)) return;
        if (matching && !(r.flags & kFlagHit)) return;
        SetTag(app, i, kFlagDeleted, TagMode::kSet);
      });
    }
  }
  Redraw(b);
}

void MassRestore(BrowserState& b) {
  App& app = b.app;
  if (app.counts.deleted == 0) {
    ErrorPause(app, "There are no deleted items to recover!");
    Redraw(b);
    return;
  }
  if (Ask(app, "Perform mass-restore?", true)) {
    const ItemRange range = AskItemRange(app, "Restore ", RangeEnds::kAskBoth);
    if (range.Set()) {
      // Flag 4 stays: a blanked item is filler whatever the operator does.
      Walk(app, range,
           [&](int32_t i) { SetTag(app, i, kFlagDeleted, TagMode::kClear); });
    }
  }
  Redraw(b);
}

void TruncateHere(BrowserState& b) {
  App& app = b.app;
  if (AllDeleted(app)) {
    ErrorPause(app, kAllDeleted);
  } else if (Ask(app, "Truncate packet here?", true) &&
             Ask(app, "ARE YOU SURE?", true)) {
    Walk(app, ItemRange{app.pkt.current, app.pkt.item_count},
         [&](int32_t i) { SetTag(app, i, kFlagDeleted, TagMode::kSet); });
  }
  Redraw(b);
}

}  // namespace vx2
