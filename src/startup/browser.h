// The main packet browser: choose and load a packet, then one key at a time.
#ifndef VX2_STARTUP_BROWSER_H_
#define VX2_STARTUP_BROWSER_H_

#include "startup/browser_ops.h"

namespace vx2 {

struct App;

// Runs Init, then the browser's loops; returns when the operator exits or
// no packet can be loaded any more.
void Main(App& app);

// The browser's loops after Init, on the given operations.
void Browse(App& app, const BrowserOps& ops);

}  // namespace vx2

#endif  // VX2_STARTUP_BROWSER_H_
