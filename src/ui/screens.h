// The screen itself: the text mode, the browser screen, the two message
// lines, centred text, pop-up boxes and console lines.
#ifndef VX2_UI_SCREENS_H_
#define VX2_UI_SCREENS_H_

#include <string>
#include <string_view>

namespace vx2 {

struct App;

// Switches to 80 columns by `rows` (25 when that does not fit) and clears.
void SetMode(App& app, int rows);
// Paints the browser screen unless it is already on display; ends console
// mode.
void ShowMain(App& app);
// Message line 1 or 2. A leading bell sounds LoTone, two the Bleep. In
// console mode the text becomes a console line.
void Message(App& app, int line, std::string text, bool centre = false);
// A text centred on the 80-column row.
void Center(App& app, int row, int fore, int back, std::string text);
// A pop-up block centred on the screen for up to `seconds`; the screen
// under it is restored.
void PopUp(App& app, const std::string& name, bool clock = true,
           double seconds = 15);
// A plain line on standard output (bell characters removed).
void ConsoleLine(App& app, std::string_view text);
// Writes text at a position in a colour.
void PrintAt(App& app, int row, int col, int fore, int back,
             std::string_view text);

}  // namespace vx2

#endif  // VX2_UI_SCREENS_H_
