/*
 * Keeps the viewer's bottom row current by writing cells straight to the screen. The fixed frame
 * is drawn only when it is missing; each update then overwrites the marks, the count and the bar
 * inside it. The line and page counters come from app.out, which the viewer advances while it
 * prints.
 */
#include "itemview/text_status_line.h"

#include <string>

#include "platform/cell_screen.h"
#include "ui/app.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

namespace ts = text_status;

constexpr uint8_t kFrameEnd = 186;
constexpr uint8_t kFrameBar = 179;

void Put(App& app, int col, uint8_t ch, int fore) {
  app.sys.screen.Set(StatusRow(app), col,
                     Cell{ch, MakeAttr(fore, ts::kFrameBack)});
}

// Writes text from col on, never past `end`.
int PutText(App& app, int col, int end, const std::string& text, int fore) {
  for (char c : text) {
    if (col > end) break;
    Put(app, col++, static_cast<uint8_t>(c), fore);
  }
  return col;
}

bool FrameOnScreen(App& app) {
  // The first cell stands for the whole frame: both its character and its colours must match.
  const Cell first = app.sys.screen.At(StatusRow(app), 1);
  return first.ch == kFrameEnd &&
         first.attr == MakeAttr(ts::kFrameFore, ts::kFrameBack);
}

void DrawFrame(App& app) {
  std::string line;
  line += static_cast<char>(kFrameEnd);
  line += " [ ] Pause ";
  line += static_cast<char>(kFrameBar);
  line += " [ ] Sound ";
  line += static_cast<char>(kFrameEnd);
  // The pieces add up to 80 columns and must agree with the text_status columns: these 16 blanks
  // are columns 31 to 46 and hold the count from 32 on.
  line += " Line" + std::string(16, ' ');
  line += static_cast<char>(kFrameEnd);
  line += " " + std::string(29, ' ') + "% ";
  line += static_cast<char>(kFrameEnd);
  PutText(app, 1, CellScreen::kCols, line, ts::kFrameFore);
}

}  // namespace

int StatusRow(const App& app) { return app.sys.screen.Rows(); }
int TextAreaBottom(const App& app) { return app.sys.screen.Rows() - 1; }

void ShowPauseMark(App& app, int fore) {
  Put(app, ts::kPauseCol, ts::kMark, fore);
}

void TextStatusLine(App& app) {
  TextOutput& out = app.out;
  if (!out.status_drawn || !FrameOnScreen(app)) {
    DrawFrame(app);
    out.status_drawn = true;
  }

  const bool all_printed = out.current_line >= out.total_lines;
  // On 25 rows this holds from page row 23.
  const bool page_full = out.page_row >= StatusRow(app) - 2;
  const bool pause_mark = app.set.pause || all_printed || page_full;
  Put(app, ts::kPauseCol, pause_mark ? ts::kMark : ' ',
      all_printed || page_full ? ts::kAlertFore : ts::kValueFore);

  // A line of music shows its own mark, blinking while it can be heard.
  if (out.music_line) {
    Put(app, ts::kSoundCol, ts::kMusicMark,
        app.set.sound ? ts::kFrameFore + 16 : ts::kFrameFore);
  } else {
    Put(app, ts::kSoundCol, app.set.sound ? ts::kMark : ' ', ts::kValueFore);
  }

  // The viewer lowers total_lines for hidden and music lines, so the current line can be ahead of
  // it; the limit keeps the bar's fraction at 1 or less.
  if (out.current_line > out.total_lines) out.current_line = out.total_lines;
  const int end = ts::kCountCol + ts::kCountWidth - 1;
  // Blanked first, or a shorter count would leave old digits behind.
  for (int c = ts::kCountCol; c <= end; ++c) Put(app, c, ' ', ts::kValueFore);
  // Each piece starts where the last one ended; whatever would pass column 46 is cut off.
  int col = PutText(app, ts::kCountCol, end, std::to_string(out.current_line),
                    ts::kValueFore);
  col = PutText(app, col, end, " of ", ts::kFrameFore);
  PutText(app, col, end, std::to_string(out.total_lines), ts::kValueFore);

  const double fraction =
      out.total_lines > 0
          ? static_cast<double>(out.current_line) / out.total_lines
          : 0.0;
  ShowPct(app, StatusRow(app), ts::kBarCol, fraction);
}

}  // namespace vx2
