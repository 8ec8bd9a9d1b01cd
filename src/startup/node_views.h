// The browser's keys for the network data views: the node detail of the
// current item's origin (Alt+F), the destination list of the current item
// (Alt+L) and the network's node list (Alt+N).
#ifndef VX2_STARTUP_NODE_VIEWS_H_
#define VX2_STARTUP_NODE_VIEWS_H_

#include "startup/browser_state.h"

namespace vx2 {

// Each opens its view and repaints the browser screen after it. With
// STICKY_LIST on the item the view ended on stays current, otherwise the
// item it was opened for.
void NodeDetailOfCurrent(BrowserState& b);
void DestListOfCurrent(BrowserState& b);
void NodeListOfNetwork(BrowserState& b);

}  // namespace vx2

#endif  // VX2_STARTUP_NODE_VIEWS_H_
