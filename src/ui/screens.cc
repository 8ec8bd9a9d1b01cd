#include "ui/screens.h"

#include <cmath>

#include "startup/app.h"
#include "ui/resource_file.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {

void PrintAt(App& app, int row, int col, int fore, int back,
             std::string_view text) {
  CellScreen& s = app.sys.screen;
  s.SetColor(fore, back);
  s.Locate(row, col);
  s.Print(text);
}

void ConsoleLine(App& app, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  for (char c : text) {
    if (c != '\a') line.push_back(c);
  }
  line.push_back('\n');
  app.sys.console.Write(line);
}

void SetMode(App& app, int rows) {
  CellScreen& s = app.sys.screen;
  s.SetColor(15, 0);
  const int current = s.Rows();
  int lines = current;
  if (rows != current) {
    lines = (rows == 25 || rows == 43 || rows == 50) &&
                    app.sys.display.CanShowRows(rows)
                ? rows
                : 25;
  }
  app.scr.lines = lines;
  app.scr.suffix = "_" + std::to_string(lines);
  s.Reset(lines);
}

void ShowMain(App& app) {
  if (app.scr.main_on_display) return;
  SetMode(app, app.set.max_rez_gui ? app.scr.lines : 25);
  app.scr.console_mode = false;
  ShowGUI(app, 1, 1, "main" + app.scr.suffix);
  PrintAt(app, 3, 3, 14, 1, std::string(75, static_cast<char>(196)));
  ShowFree(app, app.pkt.dir.substr(0, 1));
  ShowStat(app);
  app.scr.main_on_display = true;
}

void Message(App& app, int line, std::string text, bool centre) {
  if (text.size() >= 2 && text[0] == '\a' && text[1] == '\a') {
    Bleep(app);
    text.erase(0, 2);
  } else if (!text.empty() && text[0] == '\a') {
    LoTone(app);
    text.erase(0, 1);
  }
  if (app.scr.console_mode) {
    ConsoleLine(app, text);
    return;
  }
  if (text.size() > 69) text.resize(69);
  const int pad = (!text.empty() && centre)
                      ? (69 - static_cast<int>(text.size())) / 2
                      : 0;
  const int row = BottomRow(app.scr, 20 + line);
  PrintAt(app, row, 6, 11, 1, std::string(69, ' '));
  PrintAt(app, row, 6 + pad, 11, 1, text);
}

void Center(App& app, int row, int fore, int back, std::string text) {
  std::erase(text, static_cast<char>(14));
  const int col = static_cast<int>(
      std::nearbyint((81.0 - static_cast<double>(text.size())) / 2.0));
  PrintAt(app, row, col, fore, back, text);
}

// Pop-ups are completed with the screens.
void PopUp(App&, const std::string&, bool, double) {}

}  // namespace vx2
