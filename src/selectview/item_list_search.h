// The searches of the item selection list: the previous or next search
// hit, the previous or next tagged item, and F10, the search form with the
// marking of the hits.
#ifndef VX2_SELECTVIEW_ITEM_LIST_SEARCH_H_
#define VX2_SELECTVIEW_ITEM_LIST_SEARCH_H_

#include <cstdint>
#include <functional>

namespace vx2 {

struct App;

// Ctrl+Left (backwards) and Ctrl+Right from `from`, without progress: the
// item found, or 0 after the error that says why not.
int32_t ListHitSearch(App& app, int32_t from, int direction);
// Alt+[ / Alt+Left (backwards) and Alt+] / Alt+Right: the tagged item
// found, or 0 after its error.
int32_t ListTagSearch(App& app, int32_t from, int direction);

// F10: the search form over the list (on taller screens the list's area
// is cleared first), the browser screen and the list painted again with
// `repaint`, then the marking of the hits over the packet or a range and
// the count of matches; without criteria every hit flag is cleared.
void ListSearchAndMark(App& app, const std::function<void()>& repaint);

}  // namespace vx2

#endif  // VX2_SELECTVIEW_ITEM_LIST_SEARCH_H_
