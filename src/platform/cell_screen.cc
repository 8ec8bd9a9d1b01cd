/*
 * Keeps a grid of character cells in one row-major vector, addressed from 1, with a cursor and a
 * band of rows that scrolls. Print hands each byte to PutChar, which wraps and, at the foot of the
 * band, calls ScrollView before storing through Set. Changed cells raise version_; moving the
 * cursor or the band alone does not.
 */
#include "platform/cell_screen.h"

#include <algorithm>
#include <cstddef>

namespace vx2 {

CellScreen::CellScreen(int rows)
    : rows_(rows),
      cells_(static_cast<size_t>(rows) * kCols),
      view_bottom_(rows) {}

void CellScreen::Reset(int rows) {
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows) * kCols, Cell{' ', attr_});
  view_top_ = 1;
  view_bottom_ = rows;
  cur_row_ = 1;
  cur_col_ = 1;
  ++version_;
}

void CellScreen::Clear() {
  for (int r = view_top_; r <= view_bottom_; ++r) {
    for (int c = 1; c <= kCols; ++c) Set(r, c, Cell{' ', attr_});
  }
  cur_row_ = view_top_;
  cur_col_ = 1;
  ++version_;
}

Cell CellScreen::At(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return Cell{};
  return cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
}

void CellScreen::Set(int row, int col, Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  Cell& slot = cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
  if (slot == cell) return;
  slot = cell;
  ++version_;
}

void CellScreen::SetRun(int row, int col, const char* chars, int n,
                        uint8_t attr) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  // Column 78 leaves 80 + 1 - 78 = 3 cells, so a run of 5 loses its last 2. Uncut, it would spill
  // into the next row, or past the vector from the last one.
  n = std::min(n, kCols + 1 - col);
  Cell* slot = &cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    const Cell cell{static_cast<uint8_t>(chars[i]), attr};
    changed |= !(slot[i] == cell);
    slot[i] = cell;
  }
  if (changed) ++version_;
}

void CellScreen::FillRun(int row, int col, int n, Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  n = std::min(n, kCols + 1 - col);
  Cell* slot = &cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    changed |= !(slot[i] == cell);
    slot[i] = cell;
  }
  if (changed) ++version_;
}

void CellScreen::Locate(int row, int col) {
  cur_row_ = std::clamp(row, 1, rows_);
  cur_col_ = std::clamp(col, 1, kCols);
}

void CellScreen::SetView(int top, int bottom) {
  top = std::clamp(top, 1, rows_);
  // Top is clamped first, so the lower limit cannot exceed rows_, as std::clamp requires. A bottom
  // above top gives a one-row view.
  bottom = std::clamp(bottom, top, rows_);
  view_top_ = top;
  view_bottom_ = bottom;
}

void CellScreen::ScrollView() {
  // Whole rows at once: text scrolls on every line of a long item.
  const auto row = [this](int r) {
    return cells_.begin() + static_cast<std::ptrdiff_t>(r - 1) * kCols;
  };
  // The ranges overlap, but a forward copy works because the destination starts before the source.
  // A one-row view copies nothing.
  std::copy(row(view_top_ + 1), row(view_bottom_ + 1), row(view_top_));
  std::fill(row(view_bottom_), row(view_bottom_ + 1), Cell{' ', attr_});
  ++version_;
}

void CellScreen::PutChar(uint8_t ch) {
  // The wrap waits for the next character: after column 80 the cursor rests at 81, so text that
  // exactly fills the last row does not scroll yet.
  if (cur_col_ > kCols) {
    cur_col_ = 1;
    if (cur_row_ >= view_bottom_) {
      ScrollView();
      cur_row_ = view_bottom_;
    } else {
      ++cur_row_;
    }
  }
  Set(cur_row_, cur_col_, Cell{ch, attr_});
  ++cur_col_;
}

void CellScreen::Print(std::string_view text) {
  for (char c : text) PutChar(static_cast<uint8_t>(c));
}

std::string CellScreen::RowText(int row) const {
  std::string out;
  out.reserve(kCols);
  for (int c = 1; c <= kCols; ++c)
    out.push_back(static_cast<char>(At(row, c).ch));
  return out;
}

}  // namespace vx2
