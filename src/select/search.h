// The test of one item against the search form, and the walk through the
// packet that finds the next match or the next tagged item.
#ifndef VX2_SELECT_SEARCH_H_
#define VX2_SELECT_SEARCH_H_

#include <cstdint>

namespace vx2 {

struct App;

// IsMatch results.
constexpr int kMatch = -1;
constexpr int kNoMatch = 0;
constexpr int kUnreadable = -2;

// Tests an item against the search form: kMatch, kNoMatch or kUnreadable.
int IsMatch(App& app, int32_t item);

// The marking of F10 for one item: a match gets the search hit flag and,
// with `tag`, the tag; an item that does not match or cannot be read loses
// the hit flag and, with `untag`, the tag. Flags that already are as
// wanted are left alone. True for a match.
bool MarkSearchHit(App& app, int32_t item, bool tag, bool untag);

// DoSearch arguments: direction, display mode and what it looks for.
constexpr int kBackwards = -1;
constexpr int kForwards = 0;
constexpr int kShowFull = -1;       // message line 1, percentage, the item
constexpr int kShowBottomLine = 0;  // the text viewer's last row
constexpr int kShowNothing = 1;     // the item selection list
constexpr int kTagsOnly = -1;
constexpr int kCriteria = 0;

// Walks the packet from `item` (wrapping, the start item last) and returns
// the first hit: -1 when there is none, 0 when a criteria search finds no
// criterion set, -2 when an item cannot be read. A criteria search sets or
// clears the search hit flag of every item it examines.
int32_t DoSearch(App& app, int32_t item, int direction, int mode,
                 int tags_only);

// The browser screen with the header panel of an item, painted anew over
// a view that covered it.
void RepaintBrowser(App& app, int32_t item);

}  // namespace vx2

#endif  // VX2_SELECT_SEARCH_H_
