/*
 * Copies a rectangle of screen cells into a SavedArea and later writes them back, both walking row
 * by row so that one running index matches each cell to its position.
 */
#include "ui/screen_area.h"

#include <algorithm>

#include "ui/app.h"

namespace vx2 {

SavedArea SaveArea(App& app, int top, int bottom, int left, int right) {
  const CellScreen& s = app.sys.screen;
  SavedArea area;
  area.top = std::max(top, 1);
  area.bottom = std::min(bottom, s.Rows());
  area.left = std::max(left, 1);
  area.right = std::min(right, CellScreen::kCols);
  // A rectangle wholly off the screen comes back with no cells, and ShowArea then writes nothing.
  if (area.top > area.bottom || area.left > area.right) return area;
  area.cells.reserve(static_cast<size_t>(area.bottom - area.top + 1) *
                     static_cast<size_t>(area.right - area.left + 1));
  for (int r = area.top; r <= area.bottom; ++r) {
    for (int c = area.left; c <= area.right; ++c) {
      area.cells.push_back(s.At(r, c));
    }
  }
  return area;
}

void ShowArea(App& app, SavedArea& area) {
  CellScreen& s = app.sys.screen;
  size_t i = 0;
  for (int r = area.top; r <= area.bottom && i < area.cells.size(); ++r) {
    for (int c = area.left; c <= area.right && i < area.cells.size(); ++c) {
      s.Set(r, c, area.cells[i++]);
    }
  }
  // Emptied so that a second call with the same area paints nothing.
  area.cells.clear();
}

}  // namespace vx2
