#include "ui/status_display.h"

#include "startup/app.h"

namespace vx2 {

// The clock, the status marks and the bars are completed with the screens.
void ShowClock(App&, bool) {}
void ShowStat(App&) {}
void ShowFree(App&, const std::string&) {}
void ShowPct(App&, int, int, double) {}
void VertiBar(App&, int, int, int, int32_t, int32_t) {}

}  // namespace vx2
