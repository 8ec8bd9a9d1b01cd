// The marks the item selection list puts on many items: mass delete, mass
// restore and truncate here, with their range prompts and the walk over a
// range that the list's search marking uses too.
#ifndef VX2_SELECTVIEW_ITEM_LIST_MARKS_H_
#define VX2_SELECTVIEW_ITEM_LIST_MARKS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "ui/questions.h"

namespace vx2 {

struct App;

// The range prompts of the list (ui/questions.h) after clearing
// message line 2: a "from" outside 1..N skips the "to" prompt.
ItemRange AskListRange(App& app, const std::string& verb);

// Visits the items of a range from its first end to its second (backwards
// when the first is larger) with "Processing - Please stand by..." on
// message line 1 and the share done on line 2, drawn when ProgressDue
// allows and once at the end. The keyboard is polled on the way
// (ui/walk_poll.h), so that the clock and the break key stay alive.
void WalkItems(App& app, const ItemRange& range,
               const std::function<void(int32_t)>& visit);

// Ctrl+D, Ctrl+R and Alt+T from the selected item. Each refuses with its
// error what there is nothing to do for; the caller repaints the list and
// the message lines.
void ItemListMassDelete(App& app);
void ItemListMassRestore(App& app);
void ItemListTruncate(App& app, int32_t selected);

}  // namespace vx2

#endif  // VX2_SELECTVIEW_ITEM_LIST_MARKS_H_
