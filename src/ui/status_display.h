// The clock in the top row, the free-space field, the status marks of the
// last row, the percentage bar and the vertical scroll bar.
#ifndef VX2_UI_STATUS_DISPLAY_H_
#define VX2_UI_STATUS_DISPLAY_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// Paints the clock (when draw is set) and sounds the hourly chime.
void ShowClock(App& app, bool draw);
// The free-space field and the status marks of the last row.
void ShowStat(App& app);
// The free space of the file system that holds dir (the loaded packet's
// directory), in the top row; nothing when dir is empty (no packet yet).
void ShowFree(App& app, const std::string& dir);
// A 25-cell bar and the percentage, 30 columns in all.
void ShowPct(App& app, int row, int col, double fraction);
void VertiBar(App& app, int col, int top, int bottom, int32_t total,
              int32_t current);

}  // namespace vx2

#endif  // VX2_UI_STATUS_DISPLAY_H_
