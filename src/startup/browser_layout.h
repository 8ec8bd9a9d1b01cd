// What the packet browser paints itself on the header panel. The panel's
// screen block "itemheader" sits at row 6; its rows move down by MidRow on
// taller screens (+9 on 43 rows, +12 on 50). Columns never move.
#ifndef VX2_STARTUP_BROWSER_LAYOUT_H_
#define VX2_STARTUP_BROWSER_LAYOUT_H_

namespace vx2::browser_screen {

inline constexpr int kPanelRow = 6;  // the block "itemheader"
inline constexpr int kPanelCol = 1;
// The packet size, "#,###,###,###" + " Bytes", yellow on blue.
inline constexpr int kSizeRow = 7;
inline constexpr int kSizeCol = 52;
inline constexpr int kSizeDigits = 13;
// The progress bar of the re-scan.
inline constexpr int kProgressRow = 9;
inline constexpr int kProgressCol = 41;
// The tag mark: character 254 when tagged, light cyan on blue.
inline constexpr int kTagMarkRow = 11;
inline constexpr int kTagMarkCol = 38;

}  // namespace vx2::browser_screen

#endif  // VX2_STARTUP_BROWSER_LAYOUT_H_
