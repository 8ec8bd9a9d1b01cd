/*
 * Gives the configuration editors their common screen, box, key and prompt handling. A sub-editor
 * opens its box, which saves the cells beneath, then loops over upper-cased keys and value
 * prompts, and closes the box to restore those cells. After help has covered the screen, the main
 * screen is repainted first and the box opened again. Prompts write accepted numbers straight into
 * the caller's variable and report only real changes.
 */
#include "configview/config_editor_parts.h"

#include <cctype>
#include <cmath>

#include "configview/config_editor.h"
#include "configview/config_editor_layout.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr int kF1 = 59;
constexpr char kEsc = 27;

}  // namespace

void DrawConfig(App& app) {
  ShowGUI(app, config_layout::kScreenRow, 1, "config" + app.scr.suffix);
  // The values go on after the screen, which would otherwise cover them.
  ShowConfig(app);
}

void RepaintConfig(App& app) {
  app.scr.main_on_display = false;
  ShowMain(app);
  DrawConfig(app);
}

ConfigBox OpenBox(App& app, const std::string& block) {
  ConfigBox box;
  const std::string payload = GetGUI(app, block);
  // The block starts with a width and a height byte. Without both, the box goes back with top 0,
  // which callers test before using it.
  if (payload.size() < 2) return box;
  const int width = static_cast<uint8_t>(payload[0]);
  const int height = static_cast<uint8_t>(payload[1]);
  // Centred, halves rounded up, as the pop-ups are.
  box.top =
      static_cast<int>(std::floor((app.scr.lines - height + 1) / 2.0 + 0.5));
  // Width 30 gives 25.5, rounded up to column 26, so the box covers 26..55.
  box.left = static_cast<int>(std::floor((81 - width) / 2.0 + 0.5));
  // Must come before the drawing, or the box itself would be saved.
  box.under = SaveArea(app, box.top, box.top + height - 1, box.left,
                       box.left + width - 1);
  ShowGUI(app, box.top, box.left, std::string(1, '\0') + payload);
  return box;
}

void CloseBox(App& app, ConfigBox& box) {
  // Setting top to 0 afterwards makes a second call harmless.
  if (box.top != 0) ShowArea(app, box.under);
  box.top = 0;
}

std::string ConfigKey(App& app) {
  std::string key = GetKey(app, kKeyWaitForceClock);
  if (key.size() == 1) {
    key[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  }
  return key;
}

bool IsHelpKey(const std::string& key) { return key == "?" || IsExt(key, kF1); }

bool IsEsc(const std::string& key) { return key.size() == 1 && key[0] == kEsc; }

bool AskValue(App& app, const std::string& what, int lo, int hi, int row,
              int col, int width, int* value) {
  const std::string prompt = "Enter " + what + " [range " + std::to_string(lo) +
                             "-" + std::to_string(hi) + "]";
  for (;;) {
    Message(app, 1, prompt);
    Message(app, 2, "");
    const std::string typed =
        Build(app, row, col, width, "0123456789", "", true);
    // Leaves before std::stoi, which throws on an empty string.
    if (typed.empty()) return false;
    const int v = std::stoi(typed);
    if (v >= lo && v <= hi) {
      // Typing the current value again counts as no change.
      const bool changed = v != *value;
      *value = v;
      return changed;
    }
    Message(app, 1, "\aError: '" + typed + "' is not a valid setting!");
    Message(app, 2, "Press any key...");
    Delay(app, 15, true);
  }
}

bool AskColor(App& app, bool foreground, int row, int col, int* value) {
  return foreground
             ? AskValue(app, "foreground color", 0, 15, row, col, 2, value)
             : AskValue(app, "background color", 0, 7, row, col, 2, value);
}

std::string ColorSample() {
  const std::string mark(1, static_cast<char>(254));
  // ShowPullDown builds its border sample from this length less 4, so the text must keep at least
  // four characters.
  return " " + mark + " SAMPLE TEXT " + mark + " ";
}

std::string OnOff(bool on) { return on ? " ON" : "OFF"; }

}  // namespace vx2
