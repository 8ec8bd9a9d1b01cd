#include "startup/init.h"

#include "startup/app.h"
#include "ui/exit.h"

namespace vx2 {

// Filled in step by step as the start-up's pieces arrive.
void Init(App& app) { ExitProg(app, false); }

}  // namespace vx2
