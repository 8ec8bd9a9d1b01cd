// Where things sit on the browser screen. The layout is for 25 rows; the
// rows near the bottom move down on taller screens with BottomRow
// (screen_state.h: +18 on 43 rows, +25 on 50), the middle ones with MidRow
// (+9 on 43 rows, +12 on 50). Row 1 and the columns never move.
#ifndef VX2_UI_MAIN_SCREEN_LAYOUT_H_
#define VX2_UI_MAIN_SCREEN_LAYOUT_H_

namespace vx2::main_screen {

// Row 1: the frame of the screen block "Main" with the drive field, the
// free space and the clock painted into it.
inline constexpr int kTopRow = 1;
inline constexpr int kDriveCol = 4;
inline constexpr int kFreeCol = 14;
// The clock field: 45 columns of text and fill between its two end pieces,
// columns 33 to 79.
inline constexpr int kClockCol = 33;
inline constexpr int kClockTextWidth = 45;
inline constexpr int kClockFieldWidth = kClockTextWidth + 2;

// Row 3: the rule under the title, never moved.
inline constexpr int kRuleRow = 3;
inline constexpr int kRuleCol = 3;
inline constexpr int kRuleLength = 75;

// Row 6: the top of the item header panel and of the lists drawn in its
// place.
inline constexpr int kPanelRow = 6;

// The progress bar of the loads that run over the browser screen (the node
// list, the recount of blanked items, the pre-scan, the rewrite): row 9
// (MidRow), column 41. The pre-scan and the rewrite write their count
// before it, in the 21 cells from column 18.
inline constexpr int kProgressRow = 9;
inline constexpr int kProgressCol = 41;
inline constexpr int kProgressCountCol = 18;
inline constexpr int kProgressCountWidth = 21;

// Message lines 1 and 2: rows 21 and 22 on 25 rows (39/40 on 43 rows,
// 46/47 on 50 rows through BottomRow), columns 6 to 74.
inline constexpr int kMessageRowBefore1 = 20;  // + the line number
inline constexpr int kMessageCol = 6;
inline constexpr int kMessageWidth = 69;

// The last row (25, 43 or 50): the status marks of the settings, whose
// labels belong to the screen block "Main".
inline constexpr int kPauseMarkCol = 13;
inline constexpr int kSoundMarkCol = 25;
inline constexpr int kMaxRezMarkCol = 37;
inline constexpr int kRowsCol = 48;
inline constexpr int kOptLinesMarkCol = 55;
inline constexpr int kOptValCol = 68;

}  // namespace vx2::main_screen

#endif  // VX2_UI_MAIN_SCREEN_LAYOUT_H_
