#include "configview/config_editor_video.h"

#include <vector>

#include "configview/config_editor_parts.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

// /NOHI and a display that shows only 25 rows leave nothing to change.
bool Refused(App& app) {
  if (app.start.nohi) {
    PopUp(app, "nohiused");
    return true;
  }
  if (app.start.usable_rows.size() <= 1) {
    PopUp(app, "nohiresvid");
    return true;
  }
  return false;
}

// The browser's row count for the settings: the working count when both
// high-resolution settings are on, else 25.
int BrowserRows(const Settings& set) {
  return set.max_rez_gui && set.scr_max_rez ? set.vid_default : 25;
}

// Switches the screen when the settings ask for another row count, and
// draws the browser and the configuration screen on it.
void FollowSettings(App& app) {
  const int rows = BrowserRows(app.set);
  if (rows == app.scr.lines) return;
  SetMode(app, rows);
  RepaintConfig(app);
}

}  // namespace

bool ToggleMaxRes(App& app) {
  if (Refused(app)) return false;
  Settings& set = app.set;
  set.scr_max_rez = !set.scr_max_rez;
  if (!set.scr_max_rez) set.max_rez_gui = false;
  FollowSettings(app);
  ShowStat(app);
  return true;
}

bool ToggleMaxResGui(App& app) {
  if (Refused(app)) return false;
  app.set.max_rez_gui = !app.set.max_rez_gui;
  FollowSettings(app);
  return true;
}

bool NextVidDefault(App& app) {
  if (Refused(app)) return false;
  Settings& set = app.set;
  const std::vector<int>& modes = app.start.usable_rows;
  int next = modes.front();
  for (int rows : modes) {
    if (rows > set.vid_default) {
      next = rows;
      break;
    }
  }
  const bool changed = next != set.vid_default;
  set.vid_default = next;
  FollowSettings(app);
  ShowStat(app);
  return changed;
}

}  // namespace vx2
