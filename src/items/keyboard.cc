#include "items/keyboard.h"

#include "startup/app.h"
#include "ui/exit.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

// How often a polling loop (the pre-scan, the rewrite) really looks at the
// keyboard and the terminal: often enough to feel immediate, rarely enough
// to cost nothing per item.
constexpr int64_t kPollIntervalMs = 10;
constexpr int64_t kPresentIntervalMs = 30;

}  // namespace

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
  app.sys.display.Present(app.sys.screen);
  app.scr.last_present_ms = now;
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
  // Mode 0 leaves the clock field alone (the view may cover the top row);
  // the hourly chime is still tested.
  const bool draw_clock = mode != kKeyWait;
  for (;;) {
    if (app.set.clock) ShowClock(app, draw_clock);
    std::string key = PollKey(app, 50);
    if (!key.empty()) return key;
  }
}

}  // namespace vx2
