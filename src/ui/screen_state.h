// The state of the screen itself: the text mode's row count, whether the
// browser screen is up, console mode, the clock's chime.
#ifndef VX2_UI_SCREEN_STATE_H_
#define VX2_UI_SCREEN_STATE_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct ScreenState {
  int lines = 25;              // 25, 43 or 50
  std::string suffix = "_25";  // "_" + lines, for per-height screen blocks
  bool main_on_display = false;
  // True from the start until the browser screen is first painted; while it
  // is, messages are plain console lines.
  bool console_mode = true;
  bool chimed = false;
  // The clock text last painted and the screen's version right after it:
  // a poll that finds both unchanged paints nothing.
  std::string clock_text;
  uint64_t clock_version = 0;
  int64_t last_present_ms = -1000000;  // when the terminal was last updated
  int size_changes = 0;  // the display's size changes the rows were measured at
  int64_t next_poll_ms = 0;      // when a polling loop next reads the keyboard
  int64_t next_progress_ms = 0;  // when a long walk next draws its progress
};

// Rows of a middle-of-the-screen display moved for taller screens.
inline int MidRow(const ScreenState& s, int row25) {
  return row25 + (s.lines == 43 ? 9 : s.lines == 50 ? 12 : 0);
}
// Rows of the bottom of the screen moved for taller screens.
inline int BottomRow(const ScreenState& s, int row25) {
  return row25 + (s.lines == 43 ? 18 : s.lines == 50 ? 25 : 0);
}

}  // namespace vx2

#endif  // VX2_UI_SCREEN_STATE_H_
