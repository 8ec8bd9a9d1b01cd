// Where the text viewer's panels sit on a 25-row screen; MidRow moves the
// rows down by 9 on 43 rows and by 12 on 50 rows. Columns never move.
#ifndef VX2_ITEMVIEW_TEXT_VIEWER_LAYOUT_H_
#define VX2_ITEMVIEW_TEXT_VIEWER_LAYOUT_H_

namespace vx2::text_viewer_screen {

// The screen block "texterr": the item or the packet could not be read.
inline constexpr int kErrorRow = 11;
inline constexpr int kErrorCol = 13;
// The screen block "notextitem" and the values written into it.
inline constexpr int kNoTextRow = 8;
inline constexpr int kNoTextCol = 22;
inline constexpr int kNoTextValueCol = 23;
inline constexpr int kNoTextNumberRow = 9;    // "n of count"
inline constexpr int kNoTextTypeRow = 10;     // main/minor [SubType ...]
inline constexpr int kNoTextLengthRow = 11;   // "n Bytes"
inline constexpr int kNoTextMessageRow = 14;  // centred
inline constexpr int kNoTextBack = 1;
inline constexpr int kNoTextValueFore = 11;
inline constexpr int kNoTextWordFore = 14;

}  // namespace vx2::text_viewer_screen

#endif  // VX2_ITEMVIEW_TEXT_VIEWER_LAYOUT_H_
