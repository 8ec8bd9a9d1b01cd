// One fuzz input as VEXA2GUI.BIN: its index loaded (a file refused as
// corrupt ends the program in order, and nothing more is asked of it),
// every screen block painted at the top, in the middle and at the bottom
// of the screen, every menu set and every help screen opened with the keys
// of the input. The first byte chooses the screen height and the menus'
// setting; the input is the resource file, then after a part break the
// keys. Returns false when the loaded index does not find its own blocks,
// a painting leaves the screen's bounds, or a view does not let go.
#ifndef VX2_FUZZ_GUI_FUZZ_ENTRY_H_
#define VX2_FUZZ_GUI_FUZZ_ENTRY_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_rig.h"
#include "ui/exit.h"
#include "ui/help_viewer.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {

namespace gui_fuzz {

inline std::string NameKey(const std::string& stored) {
  std::string s = stored.substr(0, stored.find('\0'));
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, s.find_first_not_of(' '));
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

inline bool CursorInside(const App& app) {
  const CellScreen& s = app.sys.screen;
  return s.CursorRow() >= 1 && s.CursorRow() <= s.Rows() &&
         s.CursorCol() >= 1 && s.CursorCol() <= CellScreen::kCols + 1;
}

}  // namespace gui_fuzz

inline bool GuiFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::vector<std::string_view> parts = fuzz::Parts(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 2);
  static constexpr int kRows[4] = {25, 43, 50, 25};
  const int rows = kRows[choice & 3];
  fuzz::FuzzApp f(rows);
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.gui.installed.clear();  // only the file of the input
  app.set.use_pull_down = (choice & 4) != 0;
  SetMode(app, rows);
  f.scratch.Write("VEXA2GUI.BIN", parts[0]);
  try {
    LoadATable(app);
  } catch (const ProgramExit& e) {
    // Refused in order: a file it cannot use is a failed start.
    if (e.code != kExitFailure) {
      return fuzz::Fail("the program ended other than by refusing the file");
    }
    if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
    return true;
  }
  const std::vector<ResourceEntry> entries = app.gui.entries;
  return fuzz::RunViews(f, [&] {
    for (size_t i = 1; i < entries.size(); ++i) {
      const std::string key = gui_fuzz::NameKey(entries[i].name);
      if (i > 1 && key < gui_fuzz::NameKey(entries[i - 1].name)) {
        return fuzz::Fail("the index is out of order");
      }
      // Some entry of that name is found (names may repeat).
      const int32_t pos = FindBlock(app, key);
      if (!key.empty() &&
          std::none_of(
              entries.begin() + 1, entries.end(), [&](const ResourceEntry& e) {
                return e.position == pos && gui_fuzz::NameKey(e.name) == key;
              })) {
        return fuzz::Fail("the index does not find one of its blocks");
      }
      if (!key.starts_with("scr_data_")) continue;
      const std::string screen = key.substr(9);
      for (const auto& [row, col] :
           {std::pair{1, 1}, std::pair{6, 1}, std::pair{rows, 79}}) {
        ShowGUI(app, row, col, screen);
        if (!gui_fuzz::CursorInside(app)) {
          return fuzz::Fail("a screen left the cursor off the screen");
        }
      }
      const std::string payload = GetGUI(app, screen);
      if (!payload.empty()) {
        ShowGUI(app, rows - 1, 2, std::string(1, '\0') + payload);
        if (!gui_fuzz::CursorInside(app)) {
          return fuzz::Fail("a payload left the cursor off the screen");
        }
      }
    }
    static constexpr std::pair<int, int> kSets[] = {
        {1, 9},   {10, 15}, {16, 17}, {18, 19}, {20, 21},
        {22, 23}, {24, 25}, {26, 27}, {28, 30}, {31, 32}};
    for (const auto& [first, last] : kSets) {
      f.keys.SetScript(parts[1]);
      PDKey(app, first, last);
    }
    f.keys.SetScript(parts[1]);
    MainHelp(app);
    for (int topic = 1; topic <= 14; ++topic) {
      f.keys.SetScript(parts[1]);
      TopicList(app, topic, "HELP: fuzz");
    }
    for (size_t i = 1; i < entries.size(); ++i) {
      const std::string key = gui_fuzz::NameKey(entries[i].name);
      if (!key.starts_with("help_text_")) continue;
      f.keys.SetScript(parts[1]);
      ExtHelp(app, key.substr(10));
    }
    return true;
  });
}

}  // namespace vx2

#endif  // VX2_FUZZ_GUI_FUZZ_ENTRY_H_
