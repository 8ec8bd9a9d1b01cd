// Where the values of the item header panel sit. The panel (screen block
// "itemheader" at main_screen::kPanelRow) is laid out for 25 rows and its
// rows move down with MidRow on taller screens (+9 on 43 rows, +12 on 50);
// the columns never move. The captions belong to the screen block; these
// are the value fields, each blanked to its width before it is written.
#ifndef VX2_ITEMVIEW_HEADER_PANEL_LAYOUT_H_
#define VX2_ITEMVIEW_HEADER_PANEL_LAYOUT_H_

namespace vx2::header_panel {

struct Field {
  int row;  // on 25 rows
  int col;
  int width;
};

// Row 7: the packet.
inline constexpr Field kNetwork = {7, 18, 16};
inline constexpr Field kPacketFile = {7, 37, 12};
// "#,###,###,###" + " Bytes": 13 columns of number and the word.
inline constexpr Field kPacketSize = {7, 52, 19};
inline constexpr int kPacketSizeDigits = 13;

// Row 9: "n of count" and the position bar (30 columns of ShowPct). The
// field holds "n of count" at the largest count a packet can have (8
// digits: 2 GiB of 24-byte items), 20 columns, and a blank before the bar;
// it also covers the count the pre-scan leaves in columns 18 to 38.
inline constexpr Field kItemNumber = {9, 18, 21};
inline constexpr int kPositionRow = 9;
inline constexpr int kPositionCol = 41;

// Row 11: the type numbers and the three flag marks.
inline constexpr Field kTypes = {11, 18, 19};
inline constexpr Field kTaggedMark = {11, 38, 1};
inline constexpr Field kDeletedMark = {11, 50, 1};
inline constexpr Field kHitMark = {11, 63, 1};

// Rows 12 to 17: the decoded header.
inline constexpr Field kLabel = {12, 18, 54};
inline constexpr Field kAge = {13, 18, 54};
inline constexpr Field kSize = {14, 18, 54};
inline constexpr Field kMethod = {15, 18, 54};
inline constexpr Field kSender = {16, 18, 54};
inline constexpr Field kDestination = {17, 18, 54};

// The QOR NetUp box (screen block "qornetup") and its two values.
inline constexpr int kQorRow = 13;
inline constexpr int kQorCol = 45;
inline constexpr Field kQorKind = {15, 53, 18};
inline constexpr Field kQorName = {16, 53, 18};

}  // namespace vx2::header_panel

#endif  // VX2_ITEMVIEW_HEADER_PANEL_LAYOUT_H_
