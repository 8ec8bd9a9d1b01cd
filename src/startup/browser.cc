#include "startup/browser.h"

#include <string>

#include "items/keyboard.h"
#include "packet/load_packet.h"
#include "platform/key_source.h"
#include "startup/app.h"
#include "startup/init.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr char kEsc = 27;
constexpr int kAltX = 45;

}  // namespace

// The item browser's key loop comes later; for now a loaded packet stays
// on screen until ESC or Alt+X.
void Main(App& app) {
  Init(app);
  while (LoadPacket(app) == 0) {
    if (app.lists.packs.size() <= 1) return;
  }
  Message(app, 1, "");
  Message(app, 2, "ALT+X to exit");
  for (;;) {
    const std::string key = GetKey(app, kKeyWaitForceClock);
    if ((key.size() == 1 && key[0] == kEsc) || key == ExtKey(kAltX)) return;
    LoTone(app);
  }
}

}  // namespace vx2
