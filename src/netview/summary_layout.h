// Where the packet summary sits: the screen block "summary" at row 6, the
// header in row 7, the list from row 11 (5 lines on 25 rows, 23 on 43, 30
// on 50), the footer of the cursor row in the row after the list's frame
// (17, 35 or 42) and the position bar in column 76.
#ifndef VX2_NETVIEW_SUMMARY_LAYOUT_H_
#define VX2_NETVIEW_SUMMARY_LAYOUT_H_

namespace vx2::summary_layout {

inline constexpr int kScreenRow = 6;
inline constexpr int kScreenCol = 1;

// Row 7: the packet's file name, the row count (one column further right
// for a count of 1) and the item count (likewise).
inline constexpr int kHeaderRow = 7;
inline constexpr int kFileCol = 23;
inline constexpr int kTypesCol = 44;
inline constexpr int kItemsCol = 59;

inline constexpr int kFirstRow = 11;
inline constexpr int kLines25 = 5;
inline constexpr int kLines43 = 23;
inline constexpr int kLines50 = 30;
inline constexpr int kBarCol = 76;

// The fields of a line: each is a blank, the field and a blank.
inline constexpr int kTypeCol = 5, kTypeWidth = 8;
inline constexpr int kSubCol = 16, kSubWidth = 7;
inline constexpr int kCountCol = 26, kCountWidth = 8;
inline constexpr int kOldestCol = 37, kNewestCol = 49, kAgeWidth = 9;
inline constexpr int kBytesCol = 61;  // " " + 13 columns + " "

// The footer: the tagged and deleted counts of the cursor row.
inline constexpr int kTaggedCol = 23, kDeletedCol = 60, kFooterWidth = 15;

inline int Lines(int screen_lines) {
  return screen_lines == 43   ? kLines43
         : screen_lines == 50 ? kLines50
                              : kLines25;
}
// The footer stands below the list and its frame: row 17, 35 or 42.
inline int FooterRow(int screen_lines) {
  return kFirstRow + Lines(screen_lines) + 1;
}

}  // namespace vx2::summary_layout

#endif  // VX2_NETVIEW_SUMMARY_LAYOUT_H_
