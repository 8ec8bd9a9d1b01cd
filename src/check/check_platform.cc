/*
 * Sets up what a worker's check runs with: the choice of clock, settings that override the BBS's
 * own, and a console-mode App built from both.
 */
#include "check/check_platform.h"

#include "ui/app.h"

namespace vx2::check {

// Without a test clock the pointer refers to this object's own member, so a copy would point into
// another object.
CheckPlatform::CheckPlatform(Clock* test_clock)
    : clock(test_clock != nullptr ? test_clock : &system_clock) {}

void MakeCheckSettings(BbsSetup& setup) {
  Settings& set = setup.set;
  set.auto_repair = AutoRepair::kYes;
  set.safety = true;
  set.drop_bad_node = true;
  set.clock = false;
  set.sound = false;
  setup.start.log = false;
  setup.start.lomem = false;
  setup.start.alt_path.clear();
}

std::unique_ptr<App> NewApp(CheckPlatform& p, const BbsSetup& setup) {
  auto app =
      std::make_unique<App>(Platform{p.screen, p.display, p.keys, *p.clock,
                                     p.speaker, p.console, p.files, p.env});
  app->start = setup.start;
  app->set = setup.set;
  app->host = setup.host;
  app->scr.console_mode = true;
  return app;
}

}  // namespace vx2::check
