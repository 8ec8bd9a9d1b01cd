#include "startup/entry.h"

#include "startup/app.h"
#include "ui/screens.h"

namespace vx2 {

// The command line and Init come with the start-up.
void RunProgram(App& app, const std::string&) {
  ConsoleLine(app, "");
  ConsoleLine(app, "VEXA-II v1.11");
  ConsoleLine(app, "");
}

}  // namespace vx2
