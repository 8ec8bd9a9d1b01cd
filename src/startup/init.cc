/*
 * Takes the program from default settings to a painted browser screen, with all results kept in
 * App. Init gathers settings, host values and packets, then hands over to InitScreen, which
 * settles the row count before painting. The settings upkeep and the password come last because
 * they ask on the screen's message lines. Finding no packets or a wrong password leads to
 * ExitProg.
 */
#include "startup/init.h"

#include <algorithm>

#include "config/host_config.h"
#include "config/settings_reader.h"
#include "config/settings_writer.h"
#include "files/leftovers.h"
#include "items/helpers.h"
#include "packet/find_packs.h"
#include "ui/app.h"
#include "ui/exit.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/title_screen.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

const std::string kMark = std::string(1, static_cast<char>(254)) + " ";

}  // namespace

void Init(App& app) {
  // Comes first, since this assignment would wipe whatever ReadINI has stored.
  app.set = Settings{};
  ReadColors(app);
  app.host.sharing = CheckShare(app);
  ConsoleLine(app, kMark + "File sharing/locking " +
                       (app.host.sharing ? "" : "NOT ") + "detected");
  LoadATable(app);
  ReadINI(app);
  ReadHostConfig(app);
  // FindPacks has said why when it found none.
  if (!FindPacks(app, false)) ExitProg(app, false);
  RemoveLeftovers(app);
  InitScreen(app);
}

void InitScreen(App& app) {
  // Entry 0 is a sentinel of size -1, created even when the list is empty; real packets count from
  // 1.
  if (app.lists.packs.empty()) app.lists.packs.resize(1);
  app.lists.packs[0].size = -1;
  if (app.lists.nets.size() > 1 && app.lists.nets[1].name.empty()) {
    app.lists.nets[1].node = app.host.sys_num;
  }
  Delay(app, 2, true);
  FindVideoModes(app);
  ShowLogo(app);
  // Both switches must be on for more rows: with vid_default 50 the screen gets 50, with either
  // one off 25.
  SetMode(app, app.set.scr_max_rez && app.set.max_rez_gui ? app.set.vid_default
                                                          : 25);
  ShowMain(app);
  KeepSettingsFile(app);
  CheckSystemPassword(app);
}

void FindVideoModes(App& app) {
  const int rows = VideoMode(app);
  app.start.startup_rows = (rows == 43 || rows == 50) ? rows : 25;
  MeasureUsableRows(app);
  const auto& usable = app.start.usable_rows;
  // Needs the measured list. A vid_default of 50 with only 25 and 43 usable falls back to 25, and
  // high resolution goes off.
  if (app.start.nohi || std::find(usable.begin(), usable.end(),
                                  app.set.vid_default) == usable.end()) {
    app.set.scr_max_rez = false;
    app.set.vid_default = 25;
  }
}

void KeepSettingsFile(App& app) {
  const std::string ini = app.start.start_dir + "/BRIQ.INI";
  // With no file there is nothing to back up, so one is written at once, even under /NOINI.
  if (app.sys.fs.Resolve(ini).empty()) {
    WriteINI(app, false);
    return;
  }
  if (app.start.noini) return;
  // An existing file is left alone only when its section was found, it has at least kOptionCount
  // options and no line was bad.
  if (app.ini.section_found &&
      CountOpts(app) >= SettingsFileState::kOptionCount && !app.ini.bad_line) {
    return;
  }
  // With safety off the backup is made without asking.
  bool backup = true;
  if (app.set.safety) {
    Message(app, 1, "Preparing to update BRIQ.INI");
    Message(app, 2, "Create a backup [BRIQ_INI.VX2]?");
    backup = YesOrNo(app, true, true);
  }
  WriteINI(app, backup);
}

void CheckSystemPassword(App& app) {
  if (!app.set.use_sys_pass) return;
  // Characters 33 to 255 are accepted, which leaves out the space and control characters.
  std::string accepted;
  for (int c = 33; c <= 255; ++c) accepted.push_back(static_cast<char>(c));
  Message(app, 1, "\a\aEnter system password: ");
  const std::string entry = Build(app, 0, 0, 21, accepted, "", false);
  if (entry == app.host.sys_pass) return;
  Message(app, 1, "\aWrong system password - Aborting!");
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
  ExitProg(app, true);
}

}  // namespace vx2
