/*
 * Ends the program by throwing ProgramExit, which is not a std::exception, so handlers for that
 * type let it pass. ExitProg first closes files 1 to 10, then deletes the packet's index and the
 * temporary file, and draws last; EndProgram throws straight away.
 */
#include "ui/exit.h"

#include "files/file_access.h"
#include "files/file_names.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/screens.h"

namespace vx2 {

void ExitProg(App& app, bool restore_screen, int code) {
  for (int16_t fn = 1; fn <= 10; ++fn) FClose(app, fn);
  if (!app.pkt.file.empty()) {
    FKill(app, Index(app.host.temp_dir, app.pkt.file));
  }
  FKill(app, app.pkt.dir + TFName(app.start.instance));
  if (restore_screen && !app.scr.console_mode) {
    SetMode(app, app.start.startup_rows);
    const char h = static_cast<char>(205);
    // 77 cells between two corners make the box 79 columns wide.
    PrintAt(app, 1, 1, 14, 0,
            std::string(1, static_cast<char>(201)) + std::string(77, h) +
                static_cast<char>(187));
    PrintAt(app, 2, 1, 14, 0,
            std::string(1, static_cast<char>(186)) + std::string(77, ' ') +
                static_cast<char>(186));
    PrintAt(app, 3, 1, 14, 0,
            std::string(1, static_cast<char>(200)) + std::string(77, h) +
                static_cast<char>(188));
    PrintAt(app, 2, 3, 15, 0, "VEXA-II v1.11 - BRIQ net packet viewer");
    app.sys.screen.SetColor(15, 0);
    app.sys.screen.Locate(5, 1);
    Refresh(app, true);
  }
  throw ProgramExit{code};
}

void EndProgram(int code) { throw ProgramExit{code}; }

void CheckBreak(App& app, const std::string& key) {
  // The size test comes first because it guards both index accesses.
  if (key.size() == 2 && key[0] == '\0' && (key[1] == '\0' || key[1] == 98)) {
    ExitProg(app, true);
  }
}

}  // namespace vx2
