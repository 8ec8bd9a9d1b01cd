#include "ui/keyboard.h"

#include <vector>

#include "ui/app.h"
#include "ui/exit.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

// How often a polling loop (the pre-scan, the rewrite) really looks at the
// keyboard and the terminal: often enough to feel immediate, rarely enough
// to cost nothing per item.
constexpr int64_t kPollIntervalMs = 10;
constexpr int64_t kPresentIntervalMs = 30;

// A window made smaller than a 43- or 50-row mode: the screen falls back to
// 25 rows. The cells are kept where the 25-row layout has them: the top five
// rows stay, the middle rows move up by 9 (12) and the bottom rows by 18
// (25), as every screen of the program is laid out.
void FallBackTo25Rows(App& app) {
  CellScreen& s = app.sys.screen;
  const int tall = s.Rows();
  const int mid = tall == 43 ? 9 : tall == 50 ? 12 : 0;
  const int bottom = tall - 25;
  std::vector<Cell> old(s.Cells());
  const uint8_t attr = s.Attr();
  const int cur_row = s.CursorRow(), cur_col = s.CursorCol();
  s.Reset(25);
  s.SetAttr(attr);
  auto source = [&](int row) {
    return row <= 5 ? row : row <= 20 ? row + mid : row + bottom;
  };
  for (int row = 1; row <= 25; ++row) {
    const size_t from =
        static_cast<size_t>(source(row) - 1) * CellScreen::kCols;
    for (int col = 1; col <= CellScreen::kCols; ++col) {
      s.Set(row, col, old[from + static_cast<size_t>(col - 1)]);
    }
  }
  const int back = cur_row > tall - 5 ? cur_row - bottom
                   : cur_row > 5      ? cur_row - mid
                                      : cur_row;
  s.Locate(back, cur_col);
  app.scr.lines = 25;
  app.scr.suffix = "_25";
  // The row counts that still work are measured again.
  MeasureUsableRows(app);
}

// The wait of GetKey; with `rows` above 0 it also ends, with no key, when
// the screen's row count is no longer `rows`.
std::string WaitForKey(App& app, int mode, int rows) {
  // Mode 0 leaves the clock field alone (the view may cover the top row);
  // the hourly chime is still tested.
  const bool draw_clock = mode != kKeyWait;
  for (;;) {
    if (rows > 0 && app.scr.lines != rows) return std::string();
    if (app.set.clock) ShowClock(app, draw_clock);
    std::string key = PollKey(app, 50);
    if (!key.empty()) return key;
  }
}

}  // namespace

void MeasureUsableRows(App& app) {
  app.start.usable_rows = {25};
  if (app.start.nohi) return;
  for (int rows : {43, 50}) {
    if (app.sys.display.CanShowRows(rows)) {
      app.start.usable_rows.push_back(rows);
    }
  }
}

double SecondsSinceMidnight(App& app) {
  const int64_t ms = app.sys.clock.NowMs();
  int64_t of_day = ms % 86400000;
  if (of_day < 0) of_day += 86400000;
  return static_cast<double>(of_day) / 1000.0;
}

void Refresh(App& app, bool force) {
  if (app.scr.console_mode) return;
  const int64_t now = app.sys.clock.NowMs();
  if (!force && now - app.scr.last_present_ms < kPresentIntervalMs &&
      now >= app.scr.last_present_ms) {
    return;
  }
  if (app.scr.lines > 25 && app.sys.screen.Rows() == app.scr.lines &&
      !app.sys.display.CanShowRows(app.scr.lines)) {
    FallBackTo25Rows(app);
  }
  app.sys.display.Present(app.sys.screen);
  app.scr.last_present_ms = now;
  // A window made larger (or smaller) may fit other text modes now.
  const int changes = app.sys.display.SizeChanges();
  if (changes != app.scr.size_changes) {
    app.scr.size_changes = changes;
    MeasureUsableRows(app);
  }
}

bool ProgressDue(App& app) { return ProgressDue(app, app.sys.clock.NowMs()); }

bool ProgressDue(App& app, int64_t now) {
  // A clock set back (a new day in tests, a changed system time) restarts
  // the interval rather than silencing the progress until it catches up.
  if (now < app.scr.next_progress_ms &&
      now >= app.scr.next_progress_ms - kPresentIntervalMs) {
    return false;
  }
  app.scr.next_progress_ms = now + kPresentIntervalMs;
  return true;
}

std::string PollKey(App& app, int wait_ms) {
  Refresh(app, wait_ms > 0);
  std::string key = app.sys.keys.Poll(wait_ms);
  if (!key.empty()) CheckBreak(app, key);
  return key;
}

std::string GetKey(App& app, int mode) {
  if (mode == kKeyPoll) {
    // Polling loops call this once per item; look at the keyboard only
    // every few milliseconds.
    const int64_t now = app.sys.clock.NowMs();
    if (now >= app.scr.next_poll_ms ||
        now < app.scr.next_poll_ms - kPollIntervalMs) {
      app.scr.next_poll_ms = now + kPollIntervalMs;
      if (app.set.clock) ShowClock(app, true);
      return PollKey(app, 0);
    }
    return std::string();
  }
  return WaitForKey(app, mode, 0);
}

std::string GetKeyUnlessResized(App& app, int mode, int rows) {
  return WaitForKey(app, mode, rows);
}

}  // namespace vx2
