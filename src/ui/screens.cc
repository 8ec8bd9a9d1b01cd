/*
 * Builds the visible screen from resource blocks and positioned text. SetMode records the row
 * count in app.scr, and ShowMain picks its block, and Message and PopUp their rows, from that
 * record. Until ShowMain clears console_mode, Message writes console lines instead of painting.
 * PopUp borrows part of the screen: it saves the cells, cursor and colour, paints, waits and puts
 * all three back.
 */
#include "ui/screens.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ui/app.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screen_area.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so characters above 127 pass
  // through uint8_t first.
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<uint8_t>(c)));
  return s;
}

// Pop-ups that answer an operator's own request come without the tone.
bool QuietPopUp(const std::string& lower_name) {
  return lower_name == "editkeys" || lower_name == "itemtexthelp" ||
         lower_name == "tagged" || lower_name == "untagged";
}

}  // namespace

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
  // Asking for the current row count skips the display check and keeps that count; the screen is
  // reset either way.
  if (rows != current) {
    // A mode the display cannot show falls back to 25 rows, silently.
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
  PrintAt(app, ms::kRuleRow, ms::kRuleCol, 14, 1,
          std::string(ms::kRuleLength, static_cast<char>(196)));
  ShowFree(app, app.pkt.dir);
  ShowStat(app);
  app.scr.main_on_display = true;
}

void Message(App& app, int line, std::string text, bool centre) {
  // The pair is tested first, since the single-bell test would match it too. The tone comes before
  // the console check, so it is requested in console mode as well.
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
  // Cutting to the field width also keeps the padding below from going negative.
  if (text.size() > ms::kMessageWidth) text.resize(ms::kMessageWidth);
  const int pad = (!text.empty() && centre)
                      ? (ms::kMessageWidth - static_cast<int>(text.size())) / 2
                      : 0;
  const int row = BottomRow(app.scr, ms::kMessageRowBefore1 + line);
  PrintAt(app, row, ms::kMessageCol, 11, 1,
          std::string(ms::kMessageWidth, ' '));
  // The cursor stays behind the text: the line editor reads input there.
  PrintAt(app, row, ms::kMessageCol + pad, 11, 1, text);
}

void Center(App& app, int row, int fore, int back, std::string text) {
  // Removed before measuring, so these characters do not shift the text to the left.
  std::erase(text, static_cast<char>(14));
  // (81 - length) / 2 rounded, a half to the even column.
  const int twice = 81 - static_cast<int>(text.size());
  int col = twice / 2;
  // Length 10 gives 71 / 2 = 35, odd, so column 36; length 12 gives 69 / 2 = 34, even, which
  // stays.
  if (twice % 2 != 0 && col % 2 != 0) col += twice > 0 ? 1 : -1;
  PrintAt(app, row, col, fore, back, text);
}

void PopUp(App& app, const std::string& name, bool clock, double seconds) {
  const std::string lower = Lower(name);
  const std::string payload =
      !name.empty() && name[0] == '\0' ? name.substr(1) : GetGUI(app, lower);
  if (payload.size() < 2) return;  // no such block: no tone, no wait
  const int width = static_cast<uint8_t>(payload[0]);
  const int height = static_cast<uint8_t>(payload[1]);
  // Rounds halves up: on 25 lines a height of 9 gives 17 / 2 = 8.5, so top is 9 and the box covers
  // rows 9 to 17.
  const int top =
      static_cast<int>(std::floor((app.scr.lines - height + 1) / 2.0 + 0.5));
  const int left = static_cast<int>(std::floor((81 - width) / 2.0 + 0.5));
  if (!QuietPopUp(lower)) LoTone(app);

  CellScreen& s = app.sys.screen;
  // Taken before painting, because ShowGUI can change the current colour and ShowArea restores
  // cells only.
  const int cursor_row = s.CursorRow();
  const int cursor_col = s.CursorCol();
  const uint8_t colour = s.Attr();
  SavedArea under =
      SaveArea(app, top, top + height - 1, left, left + width - 1);
  // The leading character 0 hands over the payload already loaded, so the block is not looked up
  // by name again.
  ShowGUI(app, top, left, std::string(1, '\0') + payload);
  Delay(app, seconds, true, clock);
  ShowArea(app, under);
  // Whatever was being typed under the box goes on where it was.
  s.Locate(cursor_row, cursor_col);
  s.SetAttr(colour);
}

}  // namespace vx2
