// The key loop of every list screen: a view plugs in its line painter, what
// it paints before each key, its own keys and what leaving means to it;
// the loop reads the keys, moves the list through the scrolling-list
// component, opens the view's pull-down menus on ESC and hands the menus'
// choice on as if it had been typed.
#ifndef VX2_UI_LIST_VIEW_H_
#define VX2_UI_LIST_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/scroll_list.h"

namespace vx2 {

struct App;

// What a view's key did.
enum class ViewFlow {
  kStay,     // the list goes on
  kLeave,    // the view ends
  kUnknown,  // not a key of the view: the low tone
};

struct ListViewParts {
  // Screen row of the page's first line, and the painter of one line.
  int top_row = 0;
  ListLinePainter paint;
  // The view's pull-down menus (PDKey numbers); 0 for a view without.
  int first_menu = 0;
  int last_menu = 0;
  // Painted before every key is read: the position bar, the line under
  // the list. May be empty.
  std::function<void()> before_key;
  // Every key that is neither a list key nor ESC. Empty: all are unknown.
  std::function<ViewFlow(const std::string& key)> on_key;
  // ESC (typed with the menus off, or from the menus): kLeave ends the
  // view, kStay keeps it (a question answered no). Empty: leave.
  std::function<ViewFlow()> on_leave;
  // After the menus handed back a key: the view's message lines in place
  // of the menus' own. May be empty.
  std::function<void()> after_menus;
};

// Runs the view until one of its keys or ESC leaves it. The caller has
// painted the view once before.
void RunListView(App& app, ScrollList& list, const ListViewParts& view);

// One row of a view's key table: an extended key by its scan code, or an
// ordinary key by its character (scan 0).
template <typename Action>
struct ViewKey {
  int scan;
  char text;
  Action action;
};

// The action of a key in a table; nothing when the table does not hold it.
template <typename Action, size_t N>
std::optional<Action> FindViewKey(const ViewKey<Action> (&table)[N],
                                  const std::string& key) {
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!extended && key.size() != 1) return std::nullopt;
  for (const ViewKey<Action>& row : table) {
    if (extended ? row.scan == static_cast<uint8_t>(key[1])
                 : row.scan == 0 && row.text == key[0]) {
      return row.action;
    }
  }
  return std::nullopt;
}

}  // namespace vx2

#endif  // VX2_UI_LIST_VIEW_H_
