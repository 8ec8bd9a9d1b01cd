/*
 * Lays a four-row box with a drop shadow over the screen, reads a number in it and puts the
 * covered cells back. The width follows from the digits of the item count, the position from that
 * width and the screen's rows. Both ways out of the input loop lead through the restoring loop.
 */
#include "itemview/jump_item.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/cell_screen.h"
#include "ui/app.h"
#include "ui/line_editor.h"
#include "ui/tones.h"

namespace vx2 {

namespace {

constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kLowerHalf = 220;
constexpr uint8_t kTransparent = 255;  // leaves the cell under it
// The pop-up's colours: frame (|pb), prompt (|ob), shadow (|pa).
constexpr uint8_t kFrame = MakeAttr(15, 1);
constexpr uint8_t kPrompt = MakeAttr(14, 1);
constexpr uint8_t kShadow = MakeAttr(15, 0);

// The value of a text of digits; -1 for anything else. The field holds no
// more digits than the item count has, so the value cannot overflow.
int64_t DigitsValue(const std::string& text) {
  // Eighteen digits stay below the int64_t limit of about 9.2e18. An empty text would give 0; the
  // caller leaves its loop before that.
  if (text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Draws cells from a column on; a transparent cell is skipped.
class RowPainter {
 public:
  RowPainter(CellScreen& s, int row, int col) : s_(s), row_(row), col_(col) {}
  void Put(uint8_t ch, uint8_t attr, int count = 1) {
    for (int i = 0; i < count; ++i, ++col_) {
      // The column moves on even when the cell is skipped, so what follows a gap lands in its
      // place.
      if (ch != kTransparent) s_.Set(row_, col_, Cell{ch, attr});
    }
  }
  void Text(const std::string& text, uint8_t attr) {
    for (char c : text) Put(static_cast<uint8_t>(c), attr);
  }

 private:
  CellScreen& s_;
  int row_;
  int col_;
};

}  // namespace

int32_t JumpItem(App& app) {
  CellScreen& screen = app.sys.screen;
  const int32_t items = app.pkt.item_count;
  const std::string range = std::to_string(items);
  const std::string prompt = " Go To Item [1-" + range + "]: ";
  const int l = static_cast<int>(prompt.size());
  const int d = static_cast<int>(range.size());
  // Left edge, blank, prompt, d digits, two blanks, right edge and two shadow columns. With 250
  // items l is 21 and d is 3, so w is 31 and the box starts at column 25.
  const int w = l + d + 7;
  const int top = RoundHalfUp((app.scr.lines - 3) / 2.0);
  const int left = RoundHalfUp((81 - w) / 2.0);

  std::vector<Cell> saved;
  saved.reserve(static_cast<size_t>(4 * w));
  for (int r = 0; r < 4; ++r) {
    // Saved row by row, w cells each; the restoring loop relies on this order for its index r * w
    // + c.
    for (int c = 0; c < w; ++c) saved.push_back(screen.At(top + r, left + c));
  }

  RowPainter row1(screen, top, left);
  row1.Put(kFullBlock, kFrame);
  row1.Put(kUpperHalf, kFrame, l + d + 3);
  row1.Put(kFullBlock, kFrame);
  row1.Put(kTransparent, kShadow, 2);
  RowPainter row2(screen, top + 1, left);
  row2.Put(kFullBlock, kFrame);
  row2.Put(' ', kFrame);
  row2.Text(prompt, kPrompt);
  row2.Put(' ', kPrompt, d + 2);
  row2.Put(kFullBlock, kFrame);
  row2.Put(' ', kShadow, 2);
  RowPainter row3(screen, top + 2, left);
  row3.Put(kFullBlock, kFrame);
  row3.Put(kLowerHalf, kFrame, l + d + 3);
  row3.Put(kFullBlock, kShadow);
  row3.Put(' ', kShadow, 2);
  RowPainter row4(screen, top + 3, left);
  row4.Put(kTransparent, kShadow, 2);
  row4.Put(' ', kShadow, w - 2);

  int32_t result = 0;
  for (;;) {
    const std::string text =
        Build(app, top + 1, left + l + 2, d, "0123456789", "", true);
    if (text.empty()) break;
    const int64_t value = DigitsValue(text);
    // Compared in 64 bits, before the cast. With 250 items, 999 fits the field but sounds the tone
    // and asks again, as 0 does.
    if (value > 0 && value <= items) {
      result = static_cast<int32_t>(value);
      break;
    }
    LoTone(app);
  }

  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < w; ++c) {
      screen.Set(top + r, left + c, saved[static_cast<size_t>(r * w + c)]);
    }
  }
  return result;
}

}  // namespace vx2
