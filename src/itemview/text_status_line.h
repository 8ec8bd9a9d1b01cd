// The text status line on the bottom row of the item text viewer: the
// pause and sound marks, "current of total" lines and a position bar.
#ifndef VX2_ITEMVIEW_TEXT_STATUS_LINE_H_
#define VX2_ITEMVIEW_TEXT_STATUS_LINE_H_

#include <cstdint>

namespace vx2 {

struct App;

// Where things sit on the status line; it is always the screen's last row,
// whatever the number of rows.
namespace text_status {
inline constexpr int kPauseCol = 4;   // the pause mark
inline constexpr int kSoundCol = 16;  // the sound mark
inline constexpr int kCountCol = 32;  // "current of total"
inline constexpr int kCountWidth = 15;
inline constexpr int kBarCol = 49;  // the position bar (ShowPct)
inline constexpr int kFrameFore = 14, kFrameBack = 1;
inline constexpr int kValueFore = 11;
inline constexpr int kAlertFore = 12 + 16;  // blinking light red
inline constexpr uint8_t kMark = 254;
inline constexpr uint8_t kMusicMark = 14;
}  // namespace text_status

// The row of the status line and the last row of the text area above it.
int StatusRow(const App& app);
int TextAreaBottom(const App& app);

// Draws the status line when it is missing and updates its marks,
// counters and bar.
void TextStatusLine(App& app);
// The pause mark as a block in a colour on the status line's blue.
void ShowPauseMark(App& app, int fore);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_TEXT_STATUS_LINE_H_
