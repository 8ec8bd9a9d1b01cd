// The colour table of the BBS colour codes 0..9: one entry chosen with the
// arrows, its foreground, background and blinking changed by letter.
#include <string>

#include "configview/config_editor.h"
#include "configview/config_editor_layout.h"
#include "configview/config_editor_parts.h"
#include "items/helpers.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace cl = config_layout;

// Extended key codes for IsExt. SetBRIQ takes the plain digits 4 and 6 as the same two moves.
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEntries = 10;
constexpr uint8_t kBlink = 0x80;

const std::string kMark(1, static_cast<char>(254));

// An attribute's colours as PrintAt takes them: a blinking foreground is
// the colour + 16.
int Fore(uint8_t attr) { return (attr & 0x0F) + ((attr & kBlink) ? 16 : 0); }
// The mask drops the blinking bit. For attribute 0x9E, Fore gives 14 + 16 = 30 and Back gives 1.
int Back(uint8_t attr) { return (attr >> 4) & 0x07; }

void ShowTable(App& app, const ConfigBox& box, int selected) {
  const auto& color = app.set.color;
  // Layout positions count from 1 at the box's corner, hence the - 1 here and below: a box at row
  // 8 has its table on row 10.
  const int row = box.top + cl::kTableRow - 1;
  for (int i = 0; i < kEntries; ++i) {
    const uint8_t a = color[static_cast<size_t>(i)];
    const std::string digit(1, static_cast<char>('0' + i));
    // Each entry fills three of its four cells. The blanks around an unselected digit wipe the
    // brackets left from the previous selection.
    PrintAt(app, row, box.left + cl::kTableCol - 1 + i * cl::kTableStep,
            Fore(a), Back(a),
            i == selected ? "[" + digit + "]" : " " + digit + " ");
  }
  const uint8_t a = color[static_cast<size_t>(selected)];
  const int col = box.left + cl::kColorValueCol - 1;
  // The number leaves blinking out, unlike Fore: 0x9E shows 14 here, and the blinking has its own
  // field.
  PrintAt(app, box.top + cl::kColorForeRow - 1, col, 15, 1,
          RightIn(std::to_string(a & 0x0F), 3));
  PrintAt(app, box.top + cl::kColorBackRow - 1, col, 15, 1,
          RightIn(std::to_string(Back(a)), 3));
  PrintAt(app, box.top + cl::kColorBlinkRow - 1, col, 15, 1,
          OnOff((a & kBlink) != 0));
  PrintAt(app, box.top + cl::kColorSampleRow - 1,
          box.left + cl::kColorSampleCol - 1, Fore(a), Back(a), ColorSample());
  Message(app, 1, "Use LEFT/RIGHT arrows to select color to edit");
  Message(app, 2,
          "Press F, B, or K to edit " + kMark + " ESC to save and exit");
}

}  // namespace

// Edits app.set.color in place, so ESC only closes the box and takes nothing back. The result is
// true once any attribute was edited, even if later edits restored it.
bool SetBRIQ(App& app) {
  bool changed = false;
  int selected = 0;
  ConfigBox box = OpenBox(app, "configbriq");
  if (box.top == 0) return false;
  for (;;) {
    ShowTable(app, box, selected);
    const std::string key = ConfigKey(app);
    // Taken anew on each pass, because an arrow key may have moved the selection.
    uint8_t& attr = app.set.color[static_cast<size_t>(selected)];
    if (IsEsc(key)) break;
    if (IsHelpKey(key)) {
      if (ExtHelp(app, "setbriq")) {
        // The main screen must be back before OpenBox runs, since OpenBox saves the cells beneath
        // the box for CloseBox to restore.
        RepaintConfig(app);
        box = OpenBox(app, "configbriq");
      }
    } else if (IsExt(key, kLeft) || key == "4") {
      // The selection stops at either end with a tone and does not wrap.
      if (selected > 0) {
        --selected;
      } else {
        LoTone(app);
      }
    } else if (IsExt(key, kRight) || key == "6") {
      if (selected < kEntries - 1) {
        ++selected;
      } else {
        LoTone(app);
      }
    } else if (key == "F" || key == "B") {
      const bool fore = key == "F";
      int value = fore ? attr & 0x0F : Back(attr);
      const int row =
          box.top + (fore ? cl::kColorForeRow : cl::kColorBackRow) - 1;
      // The field is three cells; the number goes into its last two.
      if (AskColor(app, fore, row, box.left + cl::kColorValueCol, &value)) {
        // Each mask keeps the bits not being edited, blinking included. Background 4 on 0x9E: 0x9E
        // & 0x8F = 0x8E, and 0x8E | 0x40 = 0xCE. AskColor's ranges keep the value within its bits.
        attr = fore ? static_cast<uint8_t>((attr & 0xF0) | value)
                    : static_cast<uint8_t>((attr & 0x8F) | (value << 4));
        changed = true;
      }
    } else if (key == "K") {
      attr ^= kBlink;
      changed = true;
    } else {
      LoTone(app);
    }
  }
  CloseBox(app, box);
  return changed;
}

}  // namespace vx2
