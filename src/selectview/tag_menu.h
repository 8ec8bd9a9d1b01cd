// The tag menu: tag, untag, invert, delete and restore a range of items,
// mark the search hits, and narrow the tags to them.
#ifndef VX2_SELECTVIEW_TAG_MENU_H_
#define VX2_SELECTVIEW_TAG_MENU_H_

namespace vx2 {

struct App;

// Modal; returns on ESC with the screen under the box put back. The caller
// redraws the item view.
void TagMenu(App& app);

// The search form, then the search over the packet or a range that sets
// the search hit flags (and, when chosen, the tags). The browser screen is
// repainted after the form.
void SearchAndMark(App& app);

}  // namespace vx2

#endif  // VX2_SELECTVIEW_TAG_MENU_H_
