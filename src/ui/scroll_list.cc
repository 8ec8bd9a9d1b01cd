/*
 * Moves a cursor through a paged list and repaints what the move touched. Decode turns a key
 * string into a Key, MoveList applies it to the ScrollList and reports the outcome, and ListKey
 * turns that outcome into a tone or painting through the caller's painter. The entry under the
 * cursor is not stored but follows from first + row - 1, so first and row must stay consistent
 * with count and page. Call Fit after changing count or page, before the next key.
 */
#include "ui/scroll_list.h"

#include <algorithm>

#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// Scan codes of the cursor-pad keys.
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kCtrlEnd = 117;
constexpr int kCtrlHome = 119;
constexpr int kCtrlUp = 141;
constexpr int kCtrlDown = 145;

enum class Key {
  kNone,
  kUp,
  kDown,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kCtrlHome,
  kCtrlEnd,
  kCtrlUp,
  kCtrlDown,
};

// The keypad digits arrive as digits (Num Lock on).
Key Decode(const std::string& key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case '8':
        return Key::kUp;
      case '2':
        return Key::kDown;
      case '7':
        return Key::kHome;
      case '1':
        return Key::kEnd;
      case '9':
        return Key::kPgUp;
      case '3':
        return Key::kPgDn;
      default:
        return Key::kNone;
    }
  }
  // Cursor-pad keys come as two characters: character 0, then the scan code.
  if (key.size() != 2 || key[0] != '\0') return Key::kNone;
  // Without the cast, codes 141 and 145 would be negative where char is signed and match no case.
  switch (static_cast<uint8_t>(key[1])) {
    case kUp:
      return Key::kUp;
    case kDown:
      return Key::kDown;
    case kHome:
      return Key::kHome;
    case kEnd:
      return Key::kEnd;
    case kPgUp:
      return Key::kPgUp;
    case kPgDn:
      return Key::kPgDn;
    case kCtrlHome:
      return Key::kCtrlHome;
    case kCtrlEnd:
      return Key::kCtrlEnd;
    case kCtrlUp:
      return Key::kCtrlUp;
    case kCtrlDown:
      return Key::kCtrlDown;
    default:
      return Key::kNone;
  }
}

// The first entry of the last page.
int32_t LastStart(const ScrollList& l) {
  // With 30 entries and a page of 10 this is 21; a list shorter than its page gives 1.
  return std::max<int32_t>(1, l.count - l.page + 1);
}

}  // namespace

int ScrollList::Shown() const {
  if (count <= 0) return 0;
  return static_cast<int>(std::min<int32_t>(page, count - first + 1));
}

void ScrollList::Fit() {
  page = std::max(page, 1);
  if (count <= 0) {
    first = 1;
    row = 1;
    return;
  }
  // Worked out before first is clamped, since it depends on the old page start. If count drops
  // from 30 to 12 with page 10, first 21 and row 5, entry 25 becomes 12, first becomes 3 and row
  // 10.
  const int32_t entry = std::clamp<int32_t>(first + row - 1, 1, count);
  first = std::clamp<int32_t>(first, 1, LastStart(*this));
  // Happens when the page shrinks above the cursor's row: entry 15 with first 1 and a new page of
  // 10 is no longer visible, so MoveTo starts the page there if the end allows.
  if (entry < first || entry >= first + page) {
    MoveTo(entry);
    return;
  }
  row = static_cast<int>(entry - first + 1);
}

void ScrollList::MoveTo(int32_t entry) {
  if (count <= 0) return;
  entry = std::clamp<int32_t>(entry, 1, count);
  if (entry < first || entry >= first + page) {
    first = std::min(entry, LastStart(*this));
  }
  row = static_cast<int>(entry - first + 1);
}

// Expects first and row to fit the list already. Each case either refuses before changing anything
// or edits first and row, and the comparison with the old values at the end decides the result.
ListMove MoveList(ScrollList& l, const std::string& key) {
  const Key k = Decode(key);
  if (k == Key::kNone) return ListMove::kOther;
  if (l.count <= 0) return ListMove::kRefused;
  const int32_t before_first = l.first;
  const int before_row = l.row;
  const int32_t current = l.Current();
  const int shown = l.Shown();
  const bool longer_than_page = l.count > l.page;

  switch (k) {
    case Key::kUp:
      if (current == 1) return ListMove::kRefused;
      if (l.row > 1) {
        --l.row;
      } else {
        --l.first;  // the page scrolls one entry
      }
      break;
    case Key::kDown:
      if (current == l.count) return ListMove::kRefused;
      if (l.row < l.page) {
        ++l.row;
      } else {
        ++l.first;
      }
      break;
    case Key::kHome:
      if (current == 1) return ListMove::kRefused;
      l.first = 1;
      l.row = 1;
      break;
    case Key::kEnd:
      if (current == l.count) return ListMove::kRefused;
      l.first = LastStart(l);
      l.row = static_cast<int>(l.count - l.first + 1);
      break;
    case Key::kPgUp:
      if (current == 1) return ListMove::kRefused;
      if (l.first == 1) {
        l.row = 1;
      } else {
        // The row stays, so the cursor moves back with the page; only on the first page does the
        // key send it to row 1.
        l.first = std::max<int32_t>(1, l.first - l.page);
      }
      break;
    case Key::kPgDn:
      if (current == l.count) return ListMove::kRefused;
      if (l.first + shown - 1 >= l.count) {
        l.row = shown;  // the page shows the last entry already
      } else {
        // Stops at the last full page: with 25 entries and a page of 10, first goes 1, 11, 16, and
        // the next press moves the cursor to the last row.
        l.first = std::min(l.first + l.page, LastStart(l));
      }
      break;
    case Key::kCtrlHome:
      if (l.row == 1) return ListMove::kRefused;
      l.row = 1;
      break;
    case Key::kCtrlEnd:
      if (l.row == shown) return ListMove::kRefused;
      l.row = shown;
      break;
    case Key::kCtrlUp:
      if (!longer_than_page || l.first == 1) return ListMove::kRefused;
      // The row stays while the page slides, so the cursor ends up on the entry before.
      --l.first;
      break;
    case Key::kCtrlDown:
      if (!longer_than_page || l.first >= LastStart(l)) {
        return ListMove::kRefused;
      }
      ++l.first;
      break;
    case Key::kNone:
      return ListMove::kOther;
  }
  // Tested before the row, because a new page start needs a full repaint even if the row changed
  // too.
  if (l.first != before_first) return ListMove::kPage;
  return l.row != before_row ? ListMove::kCursor : ListMove::kRefused;
}

bool IsListKey(const std::string& key) { return Decode(key) != Key::kNone; }

void DrawListPage(const ScrollList& l, int top_row,
                  const ListLinePainter& paint) {
  // Runs over the full page height, not Shown(), so that lines past the last entry are painted
  // blank over old text.
  for (int r = 1; r <= l.page; ++r) {
    paint(top_row + r - 1, l.first + r - 1, l.count > 0 && r == l.row);
  }
}

ListMove ListKey(App& app, ScrollList& l, const std::string& key, int top_row,
                 const ListLinePainter& paint) {
  // MoveList overwrites both, and the old cursor line can be repainted without its bar only from
  // these copies.
  const int old_row = l.row;
  const int32_t old_first = l.first;
  const ListMove move = MoveList(l, key);
  switch (move) {
    case ListMove::kOther:
      break;
    case ListMove::kRefused:
      LoTone(app);
      break;
    case ListMove::kPage:
      DrawListPage(l, top_row, paint);
      break;
    case ListMove::kCursor:
      paint(top_row + old_row - 1, old_first + old_row - 1, false);
      paint(top_row + l.row - 1, l.Current(), true);
      break;
  }
  return move;
}

int ListFore(const App& app, bool cursor) {
  return cursor ? app.set.cbar_fore : 15;
}

int ListBack(const App& app, bool cursor) {
  return cursor ? app.set.cbar_back : 1;
}

}  // namespace vx2
