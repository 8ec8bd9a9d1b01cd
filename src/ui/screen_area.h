// Saving the cells of a rectangle of the screen and putting them back with
// their characters and colours (blinking included), for everything that
// draws over the screen for a while: pop-ups, menus, prompts in boxes.
#ifndef VX2_UI_SCREEN_AREA_H_
#define VX2_UI_SCREEN_AREA_H_

#include <vector>

#include "platform/cell_screen.h"

namespace vx2 {

struct App;

// The saved cells of rows top..bottom, columns left..right (clipped to the
// screen), row by row.
struct SavedArea {
  int top = 1;
  int bottom = 0;
  int left = 1;
  int right = 0;
  std::vector<Cell> cells;
  bool Empty() const { return cells.empty(); }
};

// Keeps the character and attribute of every cell of the rectangle.
SavedArea SaveArea(App& app, int top, int bottom, int left, int right);
// Puts the saved cells back exactly as they were and discards them. The
// cursor and the current colour are left alone, so a prompt under the box
// goes on where it was.
void ShowArea(App& app, SavedArea& area);

}  // namespace vx2

#endif  // VX2_UI_SCREEN_AREA_H_
