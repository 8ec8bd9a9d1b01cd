// Where the configuration screens sit and where their values go. The
// screens "config" and "pulldownset" are drawn at row 6 over the browser
// screen; their rows move down with MidRow on taller screens (+9 on 43
// rows, +12 on 50). The boxes "cursorbarset", "configbriq" and
// "configclock" are centred on the screen; their positions count from the
// box's top-left cell (1, 1).
#ifndef VX2_CONFIGVIEW_CONFIG_EDITOR_LAYOUT_H_
#define VX2_CONFIGVIEW_CONFIG_EDITOR_LAYOUT_H_

namespace vx2::config_layout {

inline constexpr int kScreenRow = 6;

// The main screen: the first field row (MidRow of it), the value columns
// of the two field columns, and the narrower values.
inline constexpr int kFirstRow = 9;
inline constexpr int kLeftCol = 35;    // A..I, "ON"/"OFF" in 3 cells
inline constexpr int kRightCol = 69;   // J..O
inline constexpr int kOptValCol = 37;  // E: one digit
inline constexpr int kNumberCol = 36;  // H and I: two characters
// Field rows after the first: E is r + 4, H r + 7, I r + 8.
inline constexpr int kOptValOffset = 4;
inline constexpr int kVidDefaultOffset = 7;
inline constexpr int kMaxRetryOffset = 8;

// The pull-down menu colours: the numbers (2 cells) of A..I on rows
// kFirstRow.., and one sample per colour pair from column kSampleCol.
inline constexpr int kPullDownValueCol = 35;
inline constexpr int kSampleCol = 44;

// The cursor bar box.
inline constexpr int kBarForeRow = 3;
inline constexpr int kBarBackRow = 4;
inline constexpr int kBarValueCol = 29;
inline constexpr int kBarSampleRow = 6;
inline constexpr int kBarSampleCol = 13;

// The colour table box: the ten colours on one row, four cells each; the
// selected colour's foreground, background and blinking; its sample.
inline constexpr int kTableRow = 3;
inline constexpr int kTableCol = 12;
inline constexpr int kTableStep = 4;
inline constexpr int kColorForeRow = 5;
inline constexpr int kColorBackRow = 6;
inline constexpr int kColorBlinkRow = 7;
inline constexpr int kColorValueCol = 29;
inline constexpr int kColorSampleRow = 9;
inline constexpr int kColorSampleCol = 13;

// The clock box: day and month style, hours, seconds and chime on rows
// 3..7, 7 cells each.
inline constexpr int kClockFirstRow = 3;
inline constexpr int kClockValueCol = 29;
inline constexpr int kClockValueWidth = 7;

}  // namespace vx2::config_layout

#endif  // VX2_CONFIGVIEW_CONFIG_EDITOR_LAYOUT_H_
