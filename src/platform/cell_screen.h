// The program's own text screen: 80 columns by 25, 43 or 50 rows of cells,
// each a code page 437 character and a DOS attribute. This buffer is the
// truth: saving and restoring under pop-ups reads it back, never the
// terminal. A renderer pushes it to the real terminal.
#ifndef VX2_PLATFORM_CELL_SCREEN_H_
#define VX2_PLATFORM_CELL_SCREEN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx2 {

// DOS attribute byte: foreground bits 0-3, background bits 4-6, blink bit 7.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Attribute of a foreground 0..31 (16..31 blinking) on a background 0..7.
constexpr uint8_t MakeAttr(int fg, int bg) {
  return static_cast<uint8_t>((fg & 0x0F) | ((bg & 0x07) << 4) |
                              ((fg & 0x10) ? 0x80 : 0));
}
// The foreground 0..31 and background 0..7 an attribute stands for.
constexpr int AttrFore(uint8_t attr) {
  return (attr & 0x0F) + ((attr & 0x80) ? 16 : 0);
}
constexpr int AttrBack(uint8_t attr) { return (attr >> 4) & 0x07; }

class CellScreen {
 public:
  static constexpr int kCols = 80;

  explicit CellScreen(int rows = 25);

  int Rows() const { return rows_; }
  // Switches to a new row count and clears every cell in the current colour.
  void Reset(int rows);
  // Clears the whole screen (or the print view, like CLS) in the current
  // colour and homes the cursor.
  void Clear();

  // Cells are addressed from 1; positions outside the screen are ignored
  // on write and read back as a blank.
  Cell At(int row, int col) const;
  void Set(int row, int col, Cell cell);
  // Writes n characters in one colour from a cell on, as n calls of Set
  // would, but only inside the row: the rest of a longer run is ignored.
  void SetRun(int row, int col, const char* chars, int n, uint8_t attr);
  // Sets n cells of a row from a cell on to the same cell, as SetRun.
  void FillRun(int row, int col, int n, Cell cell);

  // Current colour used by Print and Clear.
  void SetColor(int fg, int bg) { attr_ = MakeAttr(fg, bg); }
  void SetAttr(uint8_t attr) { attr_ = attr; }
  uint8_t Attr() const { return attr_; }

  // Cursor: where Print writes next.
  void Locate(int row, int col);
  int CursorRow() const { return cur_row_; }
  int CursorCol() const { return cur_col_; }
  void ShowCursor(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  // Print view: the rows that Print scrolls within (VIEW PRINT); the whole
  // screen by default, and again after every Reset.
  void SetView(int top, int bottom);
  void ResetView() { SetView(1, rows_); }
  int ViewTop() const { return view_top_; }
  int ViewBottom() const { return view_bottom_; }

  // Writes the characters at the cursor in the current colour. Past column
  // 80 the output goes on at column 1 of the next row; below the last row of
  // the view the view scrolls up one row. The cursor ends after the text;
  // after the last column of the last row it stays in the next row's first
  // column only when the view has scrolled.
  void Print(std::string_view text);
  // Scrolls the print view up by one row, blanking its last row.
  void ScrollView();

  // The characters of a row (80 bytes, CP437), for tests and diagnostics.
  std::string RowText(int row) const;
  // Counts every change, so a renderer can tell when to push.
  uint64_t Version() const { return version_; }
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  void PutChar(uint8_t ch);

  int rows_;
  std::vector<Cell> cells_;
  uint8_t attr_ = 0x07;
  int cur_row_ = 1;
  int cur_col_ = 1;
  bool cursor_visible_ = false;
  int view_top_ = 1;
  int view_bottom_;
  uint64_t version_ = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_CELL_SCREEN_H_
