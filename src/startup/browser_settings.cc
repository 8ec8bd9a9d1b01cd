// The settings keys of the browser: the optional-lines value (Ctrl+O), the
// screen sizes (Ctrl+V, Alt+V) and writing the settings (Alt+W). They change
// the settings in memory; only Alt+W writes BRIQ.INI.
#include <string>
#include <vector>

#include "config/settings_writer.h"
#include "startup/browser_state.h"
#include "ui/app.h"
#include "ui/line_editor.h"
#include "ui/screens.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

// Switches the screen to a row count and paints the browser on it.
void SwitchRows(BrowserState& b, int rows) {
  SetMode(b.app, rows);
  b.app.scr.main_on_display = false;
  Repaint(b);
}

bool OnlyTwentyFive(const App& app) {
  return app.start.usable_rows.size() <= 1;
}

}  // namespace

void AskOptLinesValue(BrowserState& b) {
  App& app = b.app;
  Message(app, 1, "OptLines Value [0=All]: ");
  const std::string typed = Build(app, 0, 0, 1, "0123456789", "", true);
  if (!typed.empty()) app.set.opt_val = typed[0] - '0';
  Redraw(b);
}

void NextScreenSize(BrowserState& b) {
  App& app = b.app;
  if (OnlyTwentyFive(app)) {
    PopUp(app, app.start.nohi ? "nohiused" : "nohiresvid");
    return;
  }
  if (!app.set.scr_max_rez) {
    PopUp(app, "maxresoff");
    return;
  }
  int next = 25;
  for (int rows : app.start.usable_rows) {
    if (rows > app.set.vid_default) {
      next = rows;
      break;
    }
  }
  app.set.vid_default = next;
  if (next == app.scr.lines) {
    ShowStat(app);
  } else if (app.set.max_rez_gui) {
    SwitchRows(b, next);
  } else {
    // The browser stays at 25 rows; the text viewer uses the new count.
    Redraw(b);
  }
}

void ToggleHighRes(BrowserState& b) {
  App& app = b.app;
  if (app.start.nohi) {
    PopUp(app, "nohiused");
    return;
  }
  if (OnlyTwentyFive(app)) {
    PopUp(app, "nohiresvid");
    return;
  }
  app.set.scr_max_rez = !app.set.scr_max_rez;
  const int rows = app.set.scr_max_rez ? app.set.vid_default : 25;
  if (rows != app.scr.lines && app.set.max_rez_gui) {
    SwitchRows(b, rows);
  } else {
    ShowStat(app);
  }
}

void WriteSettings(BrowserState& b) {
  App& app = b.app;
  if (!Ask(app, "Write settings to BRIQ.INI?", true)) return Redraw(b);
  if (app.start.noini && app.set.safety) {
    Message(app, 1,
            "WARNING: You used /NOINI when you loaded VEXA-II.  If you "
            "proceed,");
    Message(app, 2, "you will lose your original settings!  Continue anyway?");
    if (!YesOrNo(app, true, true)) return Redraw(b);
  }
  const bool backup = Ask(app, "Create a backup [BRIQ_INI.VX2]?", true);
  WriteINI(app, backup);
  Redraw(b);
}

}  // namespace vx2
