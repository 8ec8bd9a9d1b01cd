#include "startup/browser.h"

#include "startup/app.h"
#include "startup/init.h"

namespace vx2 {

// The packet loops come with the packet browser; for now the program ends
// after the start-up, as when no packet is found.
void Main(App& app) { Init(app); }

}  // namespace vx2
