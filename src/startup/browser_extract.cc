// Extraction from the browser: the current item (Alt+E) and a range of
// items (Ctrl+E), each followed by the count of the items written.
#include <string>

#include "extractview/extract.h"
#include "items/item_access.h"
#include "packet/item_header.h"
#include "select/search_criteria.h"
#include "startup/browser_state.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

void ShowCount(App& app, int32_t n) {
  Message(app, 1, ExtractedText(n));
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
}

bool IsMailOrPost(uint32_t main_type) {
  return main_type == 2 || main_type == 3 || main_type == 5 || main_type == 7 ||
         main_type == 26;
}

}  // namespace

void ExtractCurrent(BrowserState& b) {
  App& app = b.app;
  if (!b.ops.extract || !GetItem(app, app.pkt.current) ||
      app.item.main_type == kBlankedType) {
    LoTone(app);
    return;
  }
  if (!IsMailOrPost(app.item.main_type)) {
    ErrorPause(app, "Can't extract - not a post or e-mail!");
  } else if (app.item.method != 0) {
    ErrorPause(app, "Can't extract - text is Method<>0!");
  } else {
    ShowCount(app, b.ops.extract(app, ExtractRequest::Item(app.pkt.current)));
  }
  Redraw(b);
}

void MassExtract(BrowserState& b) {
  App& app = b.app;
  if (!b.ops.extract) {
    LoTone(app);
    return;
  }
  Message(app, 2, "");
  bool matching = false;
  if (CountSFlags(app.search) > 0) {
    matching =
        Ask(app, "Extract only items matching defined search form?", false);
  }
  bool tagged = false;
  if (app.counts.tagged > 0 && !matching) {
    tagged = Ask(app, "Extract only tagged items?", false);
  }
  ShowCount(app, b.ops.extract(app, ExtractRequest::Range(matching, tagged)));
  Redraw(b);
}

}  // namespace vx2
