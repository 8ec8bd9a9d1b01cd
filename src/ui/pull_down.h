// The pull-down menus: a bar on row 1 with the menu titles of one view and
// a box under the open title. Menus are key shortcuts only: the entry
// chosen comes back as the key it stands for, and the view dispatches it
// as if it had been typed.
#ifndef VX2_UI_PULL_DOWN_H_
#define VX2_UI_PULL_DOWN_H_

#include <string>
#include <vector>

#include "ui/screen_area.h"

namespace vx2 {

struct App;

struct PullDownEntry {
  std::string text;   // 30 characters, left-justified
  std::string label;  // 10 characters, right-justified
  std::string key;    // as GetKey returns it
  bool separator = false;
};

// The one menu that is open while PDKey runs.
struct PullDownMenu {
  std::string title;
  std::vector<PullDownEntry> entries;  // entries 1..n at [0..n-1]
  int text_width = 0;                  // w: the longest entry text
  int label_width = 0;                 // k: the longest key label
  int title_col = 0;  // c: the bar column of the blank before the title
  int item_col = 0;   // where entry lines start
  SavedArea box;      // the screen under the box
};

// The menu block name of a menu number ("" for a number without one).
std::string MenuName(int menu);
// The bar set that a view's first menu number selects (0 for none).
int MenuSet(int first_menu);
// The 80 cells of a set's bar ("" for no such set).
std::string MenuBar(int set);

// Runs the menus first..last and returns the chosen key, or "" when the
// operator cancels or no menu can be loaded. The screen is as it was when
// it returns.
std::string PDKey(App& app, int first, int last);
// What ESC stands for in a view whose menus are first..last. With
// USE_PULL_DOWN on the menus open and the key of the entry chosen comes
// back; ESC comes back when the operator leaves the menus with ESC, when
// the menus cannot be shown, and always with the menus off. A view leaves
// on ESC and handles any other key as if it had been typed: ESC opens the
// menus, and ESC from the menus leaves the view.
std::string ViewEscape(App& app, int first, int last);
bool LoadPD(App& app, int menu, PullDownMenu* out);
// Paints the bar of `set`, the open menu's title and its box (saving the
// screen under the box first).
void ShowPD(App& app, int set, PullDownMenu& menu);
SavedArea SaveTop(App& app);
void ShowTop(App& app, SavedArea& top);

}  // namespace vx2

#endif  // VX2_UI_PULL_DOWN_H_
