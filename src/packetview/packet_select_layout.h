// Where the packet selection screen sits. The screen block "packetselect"
// is drawn at row 6; its list starts at row 9 and has 9 rows on 25 lines,
// 27 on 43 and 34 on 50. The columns never move.
#ifndef VX2_PACKETVIEW_PACKET_SELECT_LAYOUT_H_
#define VX2_PACKETVIEW_PACKET_SELECT_LAYOUT_H_

namespace vx2::packet_select {

inline constexpr int kBlockRow = 6;
inline constexpr int kBlockCol = 1;

inline constexpr int kListTop = 9;
inline constexpr int kListRows25 = 9;
inline constexpr int kListRows43 = 27;
inline constexpr int kListRows50 = 34;

// One list line, columns 17 to 63: a blank, the network name in 17, the
// marker, the file name in 12, two blanks, the size in 13, a blank.
inline constexpr int kLineCol = 17;
inline constexpr int kLineWidth = 47;
inline constexpr int kNameWidth = 17;
inline constexpr int kFileWidth = 12;
// The vertical position bar beside the list.
inline constexpr int kBarCol = 64;

inline int ListRows(int lines) {
  return lines == 43 ? kListRows43 : lines == 50 ? kListRows50 : kListRows25;
}

}  // namespace vx2::packet_select

#endif  // VX2_PACKETVIEW_PACKET_SELECT_LAYOUT_H_
