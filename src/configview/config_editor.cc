// The main screen of the configuration editor: one letter key per field,
// and leaving with the questions about writing BRIQ.INI.
#include "configview/config_editor.h"

#include <new>
#include <string>

#include "config/host_config.h"
#include "config/settings_writer.h"
#include "configview/config_editor_layout.h"
#include "configview/config_editor_parts.h"
#include "configview/config_editor_video.h"
#include "items/helpers.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace cl = config_layout;
namespace ms = main_screen;

// A question on line 1 after clearing line 2; with SAFETY off the default.
bool Ask(App& app, const std::string& question, bool def) {
  if (!app.set.safety) return def;
  Message(app, 2, "");
  Message(app, 1, question);
  return YesOrNo(app, true, def);
}

// The clock field of row 1 when the clock is turned off.
void ClearClock(App& app) {
  // The string spans the whole clock field, so no character of the last time shown stays behind.
  PrintAt(app, ms::kTopRow, ms::kClockCol, 4, 7,
          std::string(ms::kClockFieldWidth, static_cast<char>(205)));
}

// USE_EXT_REGIONS: on without the region files only when the operator
// insists.
void ToggleExtRegions(App& app) {
  bool& on = app.set.use_ext_regions;
  // Switching off never asks anything, and the region files are looked for only when the option is
  // off. With SAFETY off it flips even if they are missing.
  if (on || ExtRegionsPresent(app) || !app.set.safety) {
    on = !on;
    return;
  }
  Message(app, 1, "\aError: Unable to locate extended regions data!");
  Message(app, 2, "Do you want to turn this option ON anyway?");
  // The option is known to be off here, so a refusal needs no assignment. The default answer is
  // no.
  if (YesOrNo(app, true, false)) on = true;
}

// What one key of the main screen did.
enum class Done { kNothing, kChanged, kLeave };

Done Toggle(bool& setting) {
  setting = !setting;
  return Done::kChanged;
}

// For settings whose change must also reach the status display. ShowStat runs after the flip so
// that it works from the new value.
Done ToggleShown(App& app, bool& setting) {
  setting = !setting;
  ShowStat(app);
  return Done::kChanged;
}

// Expects a key from ConfigKey, already upper-cased, so the cases list capitals only. The result
// tells config whether to leave and whether there is something to write; repainting the values is
// left to config.
Done OnKey(App& app, const std::string& key) {
  Settings& set = app.set;
  // Worked out again for each key, so the prompt rows follow the current screen height.
  const int r = MidRow(app.scr, cl::kFirstRow);
  if (IsEsc(key)) return Done::kLeave;
  // This has to come before the length test, which would turn F1 away with a tone as an extended
  // key.
  if (IsHelpKey(key)) {
    if (ExtHelp(app, "config")) RepaintConfig(app);
    return Done::kNothing;
  }
  if (key.size() != 1) {
    LoTone(app);
    return Done::kNothing;
  }
  switch (key[0]) {
    case 'A':
      return ToggleShown(app, set.sound);
    case 'B':
      return ToggleShown(app, set.pause);
    case 'C':
      set.clock = !set.clock;
      if (set.clock) {
        SetCCal(app);  // its changes count with the toggle
      } else {
        ClearClock(app);
      }
      return Done::kChanged;
    case 'D':
      return ToggleShown(app, set.opt_lines);
    case 'E':
      // AskValue stores the number itself and returns true only for a different one. With a value
      // of 3, typing 3 gives kNothing and typing 5 gives kChanged.
      return AskValue(app, "OptLines value", 0, 9, r + cl::kOptValOffset,
                      cl::kOptValCol, 1, &set.opt_val)
                 ? Done::kChanged
                 : Done::kNothing;
    case 'F':
      return ToggleMaxRes(app) ? Done::kChanged : Done::kNothing;
    case 'G':
      return ToggleMaxResGui(app) ? Done::kChanged : Done::kNothing;
    case 'H':
      return NextVidDefault(app) ? Done::kChanged : Done::kNothing;
    case 'I':
      return AskValue(app, "MaxRetry value", 1, 60, r + cl::kMaxRetryOffset,
                      cl::kNumberCol, 2, &set.max_retry)
                 ? Done::kChanged
                 : Done::kNothing;
    case 'J':
      // The node database is never loaded under /LOMEM, so the key explains this in a pop-up and
      // leaves the setting alone.
      if (app.start.lomem) {
        PopUp(app, "lomemused");
        return Done::kNothing;
      }
      return Toggle(set.drop_bad_node);
    case 'K':
      return Toggle(set.sticky_list);
    case 'L':
      return Toggle(set.use_pull_down);
    case 'M': {
      // ToggleExtRegions returns nothing, so comparing old and new values is how a declined
      // question is told from a change.
      const bool before = set.use_ext_regions;
      ToggleExtRegions(app);
      return set.use_ext_regions != before ? Done::kChanged : Done::kNothing;
    }
    case 'N':
      return Toggle(set.use_new_flags);
    case 'O':
      return Toggle(set.use_sys_pass);
    case 'P':
      return SetBRIQ(app) ? Done::kChanged : Done::kNothing;
    case 'Q':
      return SetCBar(app) ? Done::kChanged : Done::kNothing;
    case 'R': {
      const bool changed = SetPullDown(app);
      // SetPullDown draws its screen in place of the main one and does not put it back. The redraw
      // is therefore needed even when no colour changed.
      DrawConfig(app);
      return changed ? Done::kChanged : Done::kNothing;
    }
    default:
      LoTone(app);
      return Done::kNothing;
  }
}

// Leaving after a change: the settings are written when the operator
// agrees; they stay in effect for the run either way.
void Leave(App& app) {
  // With SAFETY off both Ask calls return true and the /NOINI warning is skipped, so the file is
  // written with a backup and no question is shown.
  if (!Ask(app, "Write settings to BRIQ.INI?", true)) return;
  if (app.start.noini && app.set.safety) {
    // The file's own settings were never read: writing replaces them.
    Message(app, 1,
            "WARNING: You used /NOINI when you loaded VEXA-II.  If you "
            "proceed,");
    Message(app, 2, "you will lose your original settings!  Continue anyway?");
    if (!YesOrNo(app, true, true)) return;
  }
  // Declining the backup does not cancel the writing; it only leaves out the copy.
  const bool backup = Ask(app, "Create a backup [BRIQ_INI.VX2]?", true);
  WriteINI(app, backup);
}

}  // namespace

// Repaints every value from app.set, and both message lines, which removes whatever prompt or
// error the last key left there. The frame and labels must already be on the screen.
void ShowConfig(App& app) {
  const Settings& set = app.set;
  const int r = MidRow(app.scr, cl::kFirstRow);
  auto flag = [&](int row, int col, bool on) {
    PrintAt(app, row, col, 15, 1, OnOff(on));
  };
  flag(r, cl::kLeftCol, set.sound);
  flag(r + 1, cl::kLeftCol, set.pause);
  flag(r + 2, cl::kLeftCol, set.clock);
  flag(r + 3, cl::kLeftCol, set.opt_lines);
  // The field is one cell wide, so only the last digit is shown: 12 would appear as 2.
  PrintAt(app, r + cl::kOptValOffset, cl::kOptValCol, 15, 1,
          std::to_string(set.opt_val % 10));
  flag(r + 5, cl::kLeftCol, set.scr_max_rez);
  flag(r + 6, cl::kLeftCol, set.max_rez_gui);
  PrintAt(app, r + cl::kVidDefaultOffset, cl::kNumberCol, 15, 1,
          RightIn(std::to_string(set.vid_default), 2));
  PrintAt(app, r + cl::kMaxRetryOffset, cl::kNumberCol, 15, 1,
          RightIn(std::to_string(set.max_retry), 2));
  flag(r, cl::kRightCol, set.drop_bad_node);
  flag(r + 1, cl::kRightCol, set.sticky_list);
  flag(r + 2, cl::kRightCol, set.use_pull_down);
  flag(r + 3, cl::kRightCol, set.use_ext_regions);
  flag(r + 4, cl::kRightCol, set.use_new_flags);
  flag(r + 5, cl::kRightCol, set.use_sys_pass);
  Message(app, 1, "Press key corresponding to field you wish to edit");
  Message(app, 2, "Press ESC to save and exit");
}

void config(App& app) {
  try {
    DrawConfig(app);
    bool changed = false;
    for (;;) {
      const std::string key = ConfigKey(app);
      // An empty key is no input: wait again without a tone or a repaint.
      if (key.empty()) continue;
      const Done done = OnKey(app, key);
      if (done == Done::kLeave) break;
      // Once set, this stays set. Turning the sound off and on again still leads to the question
      // about writing.
      if (done == Done::kChanged) changed = true;
      ShowConfig(app);
    }
    if (changed) Leave(app);
  } catch (const std::bad_alloc&) {
    // Running out of memory ends the editor with a log entry. Changes already made stay in
    // app.set.
    ErrLog(app, err::kOutOfMemory, "config");
  }
}

}  // namespace vx2
