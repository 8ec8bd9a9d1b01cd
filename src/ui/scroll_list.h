// The scrolling list that every list screen uses (packet selection, item
// selection, node list, destination list, nonexistent nodes, packet
// summary): a first visible entry, a cursor row within a page of a fixed
// height, the cursor-pad keys (and the keypad digits with Num Lock on), the
// low tone for a move that is not possible, and a repaint of only what
// changed.
#ifndef VX2_UI_SCROLL_LIST_H_
#define VX2_UI_SCROLL_LIST_H_

#include <cstdint>
#include <functional>
#include <string>

namespace vx2 {

struct App;

// Where a list stands. Entries count from 1; the cursor row counts from 1
// within the page. A page never reaches past the last entry when the list
// is longer than a page.
struct ScrollList {
  int32_t count = 0;  // entries 1..count
  int page = 1;       // page height in screen lines
  int32_t first = 1;  // first visible entry
  int row = 1;        // cursor row within the page

  // The entry under the cursor (0 when the list is empty).
  int32_t Current() const { return count > 0 ? first + row - 1 : 0; }
  // Rows of the page that hold an entry.
  int Shown() const;
  // Brings first and row back inside the list (after count or page
  // changed); the cursor stays on its entry where it can.
  void Fit();
  // Puts the cursor on an entry, keeping it on the page when it is there
  // already, else starting the page with it (as far as the end allows).
  void MoveTo(int32_t entry);
};

enum class ListMove {
  kOther,    // not a list key: the caller handles it
  kRefused,  // a list key whose move is not possible: nothing changed
  kCursor,   // the cursor moved within the page
  kPage,     // the page start changed
};

// Applies one key to the list. Nothing is painted and no tone sounds.
ListMove MoveList(ScrollList& list, const std::string& key);
// Whether a key is one of the list keys (a cursor-pad key or its keypad
// digit), whatever the list's state.
bool IsListKey(const std::string& key);

// Paints one line of a list: screen row, entry (above the count: a blank
// row), whether the cursor stands on it.
using ListLinePainter =
    std::function<void(int screen_row, int32_t entry, bool cursor)>;

// Paints the whole page from top_row.
void DrawListPage(const ScrollList& list, int top_row,
                  const ListLinePainter& paint);

// A list key with its effect on the screen: the low tone when refused, the
// whole page when its start changed, else the old and the new cursor
// lines. Returns what the key did; kOther leaves everything to the caller.
ListMove ListKey(App& app, ScrollList& list, const std::string& key,
                 int top_row, const ListLinePainter& paint);

// The colours of list lines: the cursor bar (CBAR_FORE on CBAR_BACK) and
// white on blue for the others.
int ListFore(const App& app, bool cursor);
int ListBack(const App& app, bool cursor);

}  // namespace vx2

#endif  // VX2_UI_SCROLL_LIST_H_
