#include "startup/entry.h"

#include "config/command_line.h"
#include "startup/browser.h"
#include "ui/app.h"
#include "ui/exit.h"
#include "ui/screens.h"

namespace vx2 {

void RunProgram(App& app, const std::string& command_tail) {
  ConsoleLine(app, "");
  ConsoleLine(app, Banner());
  ConsoleLine(app, "");
  const CommandLine cl = ParseCommandLine(
      command_tail,
      [&](const std::string& dir) { return app.sys.fs.DirExists(dir); });
  if (cl.version) {
    ConsoleLine(app, VersionLine());
    EndProgram(kExitOk);
  }
  app.start.log = cl.log;
  app.start.lomem = cl.lomem;
  app.start.nohi = cl.nohi;
  app.start.noini = cl.noini;
  if (cl.missing_path) {
    ConsoleLine(app, "");
    ConsoleLine(app, "\aError: Alternate path " + cl.path + " does not exist!");
    ConsoleLine(app, "");
    EndProgram(kExitFailure);
  }
  app.start.alt_path = cl.path;
  if (cl.help) {
    ConsoleLine(app, "");
    for (const std::string& line : HelpScreen()) ConsoleLine(app, line);
    ConsoleLine(app, "");
    for (const std::string& line : ExitStatusLines()) ConsoleLine(app, line);
    // Shown because the command line is wrong, it is a usage error.
    EndProgram(cl.help_asked ? kExitOk : kExitUsage);
  }
  // Before the start-up reads a file: a terminal that cannot show the full
  // screen is named at once, not after the whole start-up log.
  app.sys.display.CheckTerminal();
  app.start.start_dir = app.sys.env.CurrentDir();
  const auto instance = app.sys.env.Get("BRIQ_INSTANCE");
  app.start.instance = InstanceFrom(instance ? &*instance : nullptr);
  ConsoleLine(app, "");
  app.scr.console_mode = true;
  Main(app);
  ExitProg(app, !app.scr.console_mode);
}

}  // namespace vx2
