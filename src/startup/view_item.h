// The browser's Enter key: the view that suits the current item, and the
// packet reopened for byte access after it.
#ifndef VX2_STARTUP_VIEW_ITEM_H_
#define VX2_STARTUP_VIEW_ITEM_H_

#include "startup/browser_state.h"

namespace vx2 {

// Views the current item. With STICKY_LIST on the item the view ended on
// stays current, otherwise the item viewed. Flow::kLoad when the view or
// the reopening of the packet failed and the packet must be loaded anew.
Flow ViewCurrentItem(BrowserState& b);

}  // namespace vx2

#endif  // VX2_STARTUP_VIEW_ITEM_H_
