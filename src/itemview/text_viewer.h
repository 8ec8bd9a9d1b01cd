// The item text viewer: one item's text on the full screen the way the BBS
// shows it to a caller, with a framed summary of the item on top, pausing
// at each full screen, and keys to step through the packet from inside.
#ifndef VX2_ITEMVIEW_TEXT_VIEWER_H_
#define VX2_ITEMVIEW_TEXT_VIEWER_H_

#include <cstdint>

namespace vx2 {

struct App;

// Shows item `item` (0 shows item 1). On return `item` and the current
// item number name the item the operator left the viewer on. -1 when the
// operator left the viewer; 0 when the item could not be read, the packet
// could not be reopened, or memory ran out (the open packet then needs to
// be loaded anew). The caller repaints its own screen afterwards.
int16_t ShowText(App& app, int32_t& item);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_TEXT_VIEWER_H_
