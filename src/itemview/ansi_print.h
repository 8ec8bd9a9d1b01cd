// The text output interpreter: prints a line of an item's text the way a
// caller of the BBS sees it, with the BBS colour codes (heart codes, code 3
// + digit, and pipe codes, "|" + two characters), the ANSI sequences for
// cursor, clearing and colours, and ANSI music. The output stays inside the
// text area above the status line and counts the rows it makes into the
// viewer's counters (app.out).
#ifndef VX2_ITEMVIEW_ANSI_PRINT_H_
#define VX2_ITEMVIEW_ANSI_PRINT_H_

#include <string_view>

namespace vx2 {

struct App;

// Interprets one line (normally ended by CR LF) into the cell screen.
void ANSIprint(App& app, std::string_view line);
// Makes heart code 0..9 of the colour table the current output colours;
// other codes change nothing.
void BRIQcolor(App& app, int code);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_ANSI_PRINT_H_
