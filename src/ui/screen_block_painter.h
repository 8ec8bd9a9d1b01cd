// Paints the payload of a screen block (width byte, height byte, cells) at
// a position: the cell painter under ShowGUI and PopUp.
#ifndef VX2_UI_SCREEN_BLOCK_PAINTER_H_
#define VX2_UI_SCREEN_BLOCK_PAINTER_H_

#include <string_view>

namespace vx2 {

struct App;

// Draws height rows of width cells with the top-left cell at row, col.
// "|" + two colour letters sets the colour and takes no cell; character 255
// leaves the cell underneath as it is. Stops when the cells run out; cells
// off the screen are dropped. The colour last set stays the current colour.
void PaintScreenBlock(App& app, int row, int col, std::string_view payload);

// The colour a "|" code sets: foreground letter "a".."p" (0..15) or
// "A".."P" (16..31, blinking), background "a".."h" or "A".."H" (0..7).
// False when the two letters are not such a pair.
bool ColourCode(char fore, char back, int* fg, int* bg);

}  // namespace vx2

#endif  // VX2_UI_SCREEN_BLOCK_PAINTER_H_
