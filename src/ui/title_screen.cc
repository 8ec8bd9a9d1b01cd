#include "ui/title_screen.h"

#include <string>

#include "ui/app.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr int kLogoRow = 8;
constexpr int kLogoCol = 1;
constexpr int kBannerRow = 16;

}  // namespace

void ShowLogo(App& app) {
  SetMode(app, 25);
  ShowGUI(app, kLogoRow, kLogoCol, "mainlogo");
  Center(app, kBannerRow, 7, 0, std::string(kProductBanner));
  // Still in console mode, where waits do not push the screen: this first
  // full-screen picture is pushed here, which takes the terminal over.
  app.sys.display.Present(app.sys.screen);
  // No clock on the title screen; the chime is still kept.
  Delay(app, 2, true, false);
}

}  // namespace vx2
