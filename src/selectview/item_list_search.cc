#include "selectview/item_list_search.h"

#include <string>

#include "select/item_flags.h"
#include "select/search.h"
#include "select/search_criteria.h"
#include "selectview/item_list_marks.h"
#include "selectview/search_form.h"
#include "ui/app.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

const std::string kNoneMatched = "No items matched the last search criteria!";

// On screens taller than 25 rows the form leaves part of the list's area
// uncovered: from row 6 to six rows above the bottom, each row becomes the
// frame's sides with blanks between them.
void ClearListArea(App& app) {
  const int lines = app.scr.lines;
  if (lines <= 25) return;
  const std::string row = std::string(1, static_cast<char>(186)) +
                          std::string(78, ' ') + static_cast<char>(186);
  for (int r = 6; r <= lines - 6; ++r) PrintAt(app, r, 1, 4, 7, row);
}

std::string MatchCount(int32_t n) {
  return (n == 0 ? std::string("No") : std::to_string(n)) + " item" +
         (n == 1 ? "" : "s") + " matched search criteria";
}

}  // namespace

int32_t ListHitSearch(App& app, int32_t from, int direction) {
  if (app.counts.hits <= 0) {
    ErrorPause(app, CountSFlags(app.search) == 0
                        ? "No search criteria set - use F10 to define"
                        : kNoneMatched);
    return 0;
  }
  const int32_t n = DoSearch(app, from, direction, kShowNothing, kCriteria);
  if (n == -1) ErrorPause(app, kNoneMatched);
  // -2 and 0: DoSearch has said why.
  return n > 0 ? n : 0;
}

int32_t ListTagSearch(App& app, int32_t from, int direction) {
  if (app.counts.tagged <= 0) {
    ErrorPause(app, "No items have been tagged!");
    return 0;
  }
  const int32_t n = DoSearch(app, from, direction, kShowNothing, kTagsOnly);
  if (n > 0) return n;
  ErrorPause(app, "Search for tagged items failed!",
             "Please report this to the author.  Press any key...");
  return 0;
}

void ListSearchAndMark(App& app, const std::function<void()>& repaint) {
  ClearListArea(app);
  SetSearch(app);
  repaint();
  const int32_t count = app.pkt.item_count;
  if (CountSFlags(app.search) == 0) {
    // No criteria: no item is a hit.
    WalkItems(app, ItemRange{1, count},
              [&](int32_t i) { SetTag(app, i, kFlagHit, TagMode::kClear); });
    return;
  }
  const bool tag = Ask(app, "Tag all matching items?", true);
  const bool untag = Ask(app, "Untag all non-matching items?", true);
  const ItemRange r = Ask(app, "Search entire packet?", true)
                          ? ItemRange{1, count}
                          : AskListRange(app, "Search ");
  if (!r.Set()) return;
  int32_t n = 0;
  WalkItems(app, r, [&](int32_t i) {
    if (MarkSearchHit(app, i, tag, untag)) ++n;
  });
  LoTone(app);
  Message(app, 1, MatchCount(n));
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
}

}  // namespace vx2
