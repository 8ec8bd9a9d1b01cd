/*
 * Feeds keys to a list view until it ends: ESC goes to the menus or to on_leave, other keys to
 * ListKey first and then to on_key.
 */
#include "ui/list_view.h"

#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/pull_down.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

bool IsEsc(const std::string& key) { return key.size() == 1 && key[0] == 27; }

}  // namespace

void RunListView(App& app, ScrollList& list, const ListViewParts& view) {
  for (;;) {
    if (view.before_key) view.before_key();
    std::string key = GetKey(app, kKeyWaitForceClock);
    if (IsEsc(key) && view.first_menu > 0) {
      key = ViewEscape(app, view.first_menu, view.last_menu);
      // A cancelled menu comes back as ESC and falls into the leave test below; only a chosen key
      // gets here.
      if (!IsEsc(key) && view.after_menus) view.after_menus();
    }
    if (IsEsc(key)) {
      if (!view.on_leave || view.on_leave() == ViewFlow::kLeave) return;
      continue;
    }
    if (ListKey(app, list, key, view.top_row, view.paint) != ListMove::kOther) {
      continue;
    }
    const ViewFlow flow = view.on_key ? view.on_key(key) : ViewFlow::kUnknown;
    if (flow == ViewFlow::kLeave) return;
    if (flow == ViewFlow::kUnknown) LoTone(app);
  }
}

}  // namespace vx2
