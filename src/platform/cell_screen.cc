#include "platform/cell_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace vx2 {
namespace {

// Runs shorter than this are faster cell by cell than through the
// library's compare and copy.
constexpr int kShortRun = 16;

// A long run is put together first and then compared and copied whole,
// which the compiler and the library do many cells at a time; whether a
// cell changed. Apart, so that a short run needs no room for it.
[[gnu::noinline]] bool SetLongRun(Cell* slot, const char* chars, int n,
                                  uint8_t attr) {
  Cell run[CellScreen::kCols];
  for (int i = 0; i < n; ++i) {
    run[i] = Cell{static_cast<uint8_t>(chars[i]), attr};
  }
  const size_t bytes = static_cast<size_t>(n) * sizeof(Cell);
  if (std::memcmp(slot, run, bytes) == 0) return false;
  std::memcpy(slot, run, bytes);
  return true;
}

}  // namespace

CellScreen::CellScreen(int rows)
    : rows_(rows),
      cells_(static_cast<size_t>(rows) * kCols),
      row_at_(static_cast<size_t>(rows)),
      view_bottom_(rows) {
  std::iota(row_at_.begin(), row_at_.end(), 0);
}

void CellScreen::Reset(int rows) {
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows) * kCols, Cell{' ', attr_});
  row_at_.resize(static_cast<size_t>(rows));
  std::iota(row_at_.begin(), row_at_.end(), 0);
  in_order_ = true;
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
  return RowCells(row)[col - 1];
}

void CellScreen::Set(int row, int col, Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  Cell& slot = RowCells(row)[col - 1];
  if (slot == cell) return;
  slot = cell;
  ++version_;
}

void CellScreen::SetRun(int row, int col, const char* chars, int n,
                        uint8_t attr) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  n = std::min(n, kCols + 1 - col);
  Cell* slot = RowCells(row) + (col - 1);
  if (n < kShortRun) {
    bool changed = false;
    for (int i = 0; i < n; ++i) {
      const Cell cell{static_cast<uint8_t>(chars[i]), attr};
      changed |= !(slot[i] == cell);
      slot[i] = cell;
    }
    if (changed) ++version_;
    return;
  }
  if (SetLongRun(slot, chars, n, attr)) ++version_;
}

void CellScreen::FillRun(int row, int col, int n, Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  n = std::min(n, kCols + 1 - col);
  Cell* slot = RowCells(row) + (col - 1);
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
  bottom = std::clamp(bottom, top, rows_);
  view_top_ = top;
  view_bottom_ = bottom;
}

void CellScreen::ScrollView() {
  // The top row of the view becomes its blanked last row.
  const auto first = row_at_.begin() + (view_top_ - 1);
  std::rotate(first, first + 1, row_at_.begin() + view_bottom_);
  Cell* last = RowCells(view_bottom_);
  std::fill(last, last + kCols, Cell{' ', attr_});
  in_order_ = false;
  ++version_;
}

const std::vector<Cell>& CellScreen::Cells() const {
  if (!in_order_) {
    std::vector<Cell> ordered(cells_.size());
    for (int r = 1; r <= rows_; ++r) {
      std::copy_n(RowCells(r), kCols,
                  ordered.begin() + static_cast<std::ptrdiff_t>(r - 1) * kCols);
    }
    cells_.swap(ordered);
    std::iota(row_at_.begin(), row_at_.end(), 0);
    in_order_ = true;
  }
  return cells_;
}

void CellScreen::PutChar(uint8_t ch) {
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
