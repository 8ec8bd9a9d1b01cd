// Where the item selection list sits: the screen block "itemlist" at row
// 6, the list lines from row 9 (7 on 25 rows, 25 on 43, 32 on 50), the type
// label of the selected item at column 6 of row 17 (35, 42) and the
// position bar in column 76.
#ifndef VX2_SELECTVIEW_ITEM_LIST_LAYOUT_H_
#define VX2_SELECTVIEW_ITEM_LIST_LAYOUT_H_

namespace vx2::item_list_layout {

inline constexpr int kScreenRow = 6;
inline constexpr int kScreenCol = 1;
inline constexpr int kFirstRow = 9;
inline constexpr int kLines25 = 7;
inline constexpr int kLines43 = 25;
inline constexpr int kLines50 = 32;
inline constexpr int kBarCol = 76;
inline constexpr int kLabelCol = 6, kLabelWidth = 63;

// The columns of a line.
inline constexpr int kFlagsCol = 5;  // " TDM "
inline constexpr int kNumberCol = 11, kNumberWidth = 8;
inline constexpr int kTypeCol = 22, kTypeWidth = 10;
inline constexpr int kFromCol = 33, kFromWidth = 8;
inline constexpr int kToCol = 42, kToWidth = 12;
inline constexpr int kAgeCol = 55, kAgeWidth = 12;
inline constexpr int kSizeCol = 68, kSizeWidth = 6;

inline int Lines(int screen_lines) {
  return screen_lines == 43   ? kLines43
         : screen_lines == 50 ? kLines50
                              : kLines25;
}
// The type label stands below the list and its frame: row 17, 35 or 42.
inline int LabelRow(int screen_lines) {
  return kFirstRow + Lines(screen_lines) + 1;
}

}  // namespace vx2::item_list_layout

#endif  // VX2_SELECTVIEW_ITEM_LIST_LAYOUT_H_
