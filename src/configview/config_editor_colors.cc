// The colour sub-editors of the cursor bar (a box on the screen) and of
// the pull-down menus (a screen in place of the main one), each with a
// sample in the colours being edited.
#include <string>

#include "configview/config_editor.h"
#include "configview/config_editor_layout.h"
#include "configview/config_editor_parts.h"
#include "items/helpers.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace cl = config_layout;

const std::string kMark(1, static_cast<char>(254));

// A colour number in its two cells.
std::string Two(int value) { return RightIn(std::to_string(value), 2); }

void ShowCBar(App& app, const ConfigBox& box) {
  const Settings& set = app.set;
  PrintAt(app, box.top + cl::kBarForeRow - 1, box.left + cl::kBarValueCol - 1,
          15, 1, Two(set.cbar_fore));
  PrintAt(app, box.top + cl::kBarBackRow - 1, box.left + cl::kBarValueCol - 1,
          15, 1, Two(set.cbar_back));
  PrintAt(app, box.top + cl::kBarSampleRow - 1,
          box.left + cl::kBarSampleCol - 1, set.cbar_fore, set.cbar_back,
          ColorSample());
  Message(app, 1, "Press F or B " + kMark + " ESC to save and exit");
  Message(app, 2, "");
}

// One field of the pull-down menu colours: its key, the setting and what
// the prompt calls it.
struct PullDownField {
  char key;
  int Settings::*value;
  const char* what;
  int top;
};

const PullDownField kPullDownFields[] = {
    {'A', &Settings::pbar_text_fore, "foreground color", 15},
    {'B', &Settings::pbar_text_back, "background color", 7},
    {'C', &Settings::pbar_sel_fore, "foreground color", 15},
    {'D', &Settings::pbar_sel_back, "background color", 7},
    {'E', &Settings::pbox_border, "box border color", 15},
    {'F', &Settings::pbox_text_fore, "foreground color", 15},
    {'G', &Settings::pbox_text_back, "background color", 7},
    {'H', &Settings::pbox_sel_fore, "foreground color", 15},
    {'I', &Settings::pbox_sel_back, "background color", 7},
};

void ShowPullDown(App& app) {
  const Settings& set = app.set;
  const int r = MidRow(app.scr, cl::kFirstRow);
  for (int i = 0; i < 9; ++i) {
    PrintAt(app, r + i, cl::kPullDownValueCol, 15, 1,
            Two(set.*kPullDownFields[i].value));
  }
  // One sample for each pair of colours, on the row of its first field.
  const std::string sample = ColorSample();
  PrintAt(app, r, cl::kSampleCol, set.pbar_text_fore, set.pbar_text_back,
          sample);
  PrintAt(app, r + 2, cl::kSampleCol, set.pbar_sel_fore, set.pbar_sel_back,
          sample);
  // The border's sample: a box top as wide as the text between the blanks.
  PrintAt(app, r + 4, cl::kSampleCol, set.pbox_border, set.pbox_text_back,
          " " + std::string(1, static_cast<char>(201)) +
              std::string(sample.size() - 4, static_cast<char>(205)) +
              std::string(1, static_cast<char>(187)) + " ");
  PrintAt(app, r + 5, cl::kSampleCol, set.pbox_text_fore, set.pbox_text_back,
          sample);
  PrintAt(app, r + 7, cl::kSampleCol, set.pbox_sel_fore, set.pbox_sel_back,
          sample);
  Message(app, 1, "Press key corresponding to field you wish to edit");
  Message(app, 2, "Press ESC to save and exit");
}

}  // namespace

bool SetCBar(App& app) {
  bool changed = false;
  ConfigBox box = OpenBox(app, "cursorbarset" + app.scr.suffix);
  if (box.top == 0) return false;
  for (;;) {
    ShowCBar(app, box);
    const std::string key = ConfigKey(app);
    Settings& set = app.set;
    if (IsEsc(key)) break;
    if (IsHelpKey(key)) {
      if (ExtHelp(app, "setcbar")) {
        RepaintConfig(app);
        box = OpenBox(app, "cursorbarset" + app.scr.suffix);
      }
    } else if (key == "F" || key == "B") {
      const int row = key == "F" ? cl::kBarForeRow : cl::kBarBackRow;
      changed |= AskColor(app, key == "F", box.top + row - 1,
                          box.left + cl::kBarValueCol - 1,
                          key == "F" ? &set.cbar_fore : &set.cbar_back);
    } else {
      LoTone(app);
    }
  }
  CloseBox(app, box);
  return changed;
}

bool SetPullDown(App& app) {
  bool changed = false;
  const std::string screen = "pulldownset" + app.scr.suffix;
  ShowGUI(app, cl::kScreenRow, 1, screen);
  for (;;) {
    ShowPullDown(app);
    const std::string key = ConfigKey(app);
    if (IsEsc(key)) break;
    if (IsHelpKey(key)) {
      if (ExtHelp(app, "setpdc")) {
        RepaintConfig(app);
        ShowGUI(app, cl::kScreenRow, 1, screen);
      }
      continue;
    }
    const PullDownField* field = nullptr;
    for (const PullDownField& f : kPullDownFields) {
      if (key.size() == 1 && key[0] == f.key) field = &f;
    }
    if (field == nullptr) {
      LoTone(app);
      continue;
    }
    const int row = MidRow(app.scr, cl::kFirstRow) + (field->key - 'A');
    changed |= AskValue(app, field->what, 0, field->top, row,
                        cl::kPullDownValueCol, 2, &(app.set.*field->value));
  }
  return changed;
}

}  // namespace vx2
