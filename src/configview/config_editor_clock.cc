// The clock and calendar: the styles of the weekday and the month, 12 or
// 24 hours, the seconds and the hourly chime. The clock in the top row
// shows each change at once.
#include <string>

#include "configview/config_editor.h"
#include "configview/config_editor_layout.h"
#include "configview/config_editor_parts.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace cl = config_layout;

// Only this value counts as on for the seconds and the chime. Anything else shows as OFF, and the
// next key press makes it 255.
constexpr uint8_t kOn = 255;

// NONE, SHORT, LONG and round again.
char NextStyle(char style) {
  // A letter other than N or S, L included, leads back to N.
  return style == 'N' ? 'S' : style == 'S' ? 'L' : 'N';
}

std::string StyleName(char style) {
  return style == 'L' ? "LONG" : style == 'S' ? "SHORT" : "NONE";
}

void ShowClockFields(App& app, const ConfigBox& box) {
  const ClockFormat& f = app.set.clock_format;
  const std::string values[] = {
      StyleName(f.day), StyleName(f.month), std::to_string(f.hours) + "-HOUR",
      f.seconds == kOn ? "ON" : "OFF", f.chime == kOn ? "ON" : "OFF"};
  for (int i = 0; i < 5; ++i) {
    std::string text = values[i];
    // Padding to the full width lets a short value wipe a longer one, as LONG over SHORT. The
    // longest, "12-HOUR", fills all 7 cells.
    text.resize(cl::kClockValueWidth, ' ');
    // The order of the array is the order of the rows in the box, so the two must change together.
    PrintAt(app, box.top + cl::kClockFirstRow - 1 + i,
            box.left + cl::kClockValueCol - 1, 15, 1, text);
  }
  Message(app, 1, "Press key corresponding to field you wish to edit");
  Message(app, 2, "Press ESC to save and exit");
}

}  // namespace

// Works directly on app.set.clock_format; ESC closes the box and keeps every change.
bool SetCCal(App& app) {
  bool changed = false;
  ConfigBox box = OpenBox(app, "configclock");
  if (box.top == 0) return false;
  for (;;) {
    ShowClockFields(app, box);
    const std::string key = ConfigKey(app);
    ClockFormat& f = app.set.clock_format;
    if (IsEsc(key)) break;
    if (IsHelpKey(key)) {
      if (ExtHelp(app, "setccal")) {
        RepaintConfig(app);
        box = OpenBox(app, "configclock");
      }
      continue;
    }
    // Extended keys become the zero character, which matches no case and ends in the tone.
    const char c = key.size() == 1 ? key[0] : '\0';
    switch (c) {
      case 'D':
        f.day = NextStyle(f.day);
        break;
      case 'M':
        f.month = NextStyle(f.month);
        break;
      case 'T':
        f.hours = f.hours == 24 ? 12 : 24;
        break;
      case 'S':
        f.seconds = f.seconds == kOn ? 0 : kOn;
        break;
      case 'C':
        f.chime = f.chime == kOn ? 0 : kOn;
        break;
      default:
        LoTone(app);
        // This continues the outer loop and so skips the assignment below the switch, while the
        // break of a valid case reaches it.
        continue;
    }
    changed = true;
  }
  CloseBox(app, box);
  return changed;
}

}  // namespace vx2
