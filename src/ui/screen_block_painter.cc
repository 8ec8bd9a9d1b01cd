/*
 * Turns a block's payload into screen cells: PaintScreenBlock reads the two size bytes, then walks
 * the rectangle while a separate index runs through the data, asking ColourCode whether a bar
 * starts a colour change.
 */
#include "ui/screen_block_painter.h"

#include "startup/app.h"

namespace vx2 {

// The foreground may already be stored when the background letter fails, so use the outputs only
// on true.
bool ColourCode(char fore, char back, int* fg, int* bg) {
  if (fore >= 'a' && fore <= 'p') {
    *fg = fore - 'a';
  } else if (fore >= 'A' && fore <= 'P') {
    *fg = fore - 'A' + 16;
  } else {
    return false;
  }
  if (back >= 'a' && back <= 'h') {
    *bg = back - 'a';
  } else if (back >= 'A' && back <= 'H') {
    *bg = back - 'A';
  } else {
    return false;
  }
  return true;
}

void PaintScreenBlock(App& app, int row, int col, std::string_view payload) {
  if (payload.size() < 2) return;
  CellScreen& s = app.sys.screen;
  const int width = static_cast<uint8_t>(payload[0]);
  const int height = static_cast<uint8_t>(payload[1]);
  std::string_view cells = payload.substr(2);
  size_t i = 0;
  uint8_t attr = s.Attr();
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c) {
      // A colour code takes no cell; several may follow one another.
      int fg = 0;
      int bg = 0;
      // Both letters must lie inside the data; a bar without a valid pair is painted as a
      // character. "|pb" gives 15 on 1.
      while (i + 2 < cells.size() && cells[i] == '|' &&
             ColourCode(cells[i + 1], cells[i + 2], &fg, &bg)) {
        attr = MakeAttr(fg, bg);
        i += 3;
      }
      if (i >= cells.size()) {
        s.SetAttr(attr);
        return;
      }
      const uint8_t ch = static_cast<uint8_t>(cells[i++]);
      if (ch != 255) s.Set(r, c, Cell{ch, attr});  // 255 is transparent
    }
  }
  s.SetAttr(attr);
}

}  // namespace vx2
