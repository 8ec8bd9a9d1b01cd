#include "startup/browser_ops.h"

#include "items/jump_item.h"
#include "packet/scan.h"

namespace vx2 {

BrowserOps DefaultBrowserOps() {
  BrowserOps ops;
  ops.scan = Scan;
  ops.jump_item = JumpItem;
  // Packet selection, the node database, the header panel, rewriting and
  // the nonexistent-node list are linked here as they join the program.
  return ops;
}

}  // namespace vx2
