/*
 * Picks a view for the current item from its type, method and text length, runs it and brings the
 * browser back. ViewCurrentItem loads the record into app.item, where ChooseView and ExtendedKind
 * read it. After a view the packet file is closed and opened again before the browser is redrawn;
 * if the view or the reopening fails, the packet is closed and Flow::kLoad tells the caller to
 * load anew.
 */
#include "startup/view_item.h"

#include <string>

#include "files/file_access.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/ext_item_viewer.h"
#include "itemview/text_viewer.h"
#include "ui/app.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

constexpr int32_t kLongestBlanked = 32767;
const char kMayNotDisplay[] = "Item may not display properly!  Try anyway?";

enum class Choice { kText, kAskFirst, kNoText, kNotViewable, kExtended };

// The kind of extended record of an item that ChooseView sends there.
std::string ExtendedKind(const CurrentItem& cur) {
  // Relies on ChooseView having let through types 10 and 15 alone: a method other than 555 is then
  // 601 or 602.
  if (cur.main_type == 10) return "LR";
  return cur.method == 555 ? "FL" : "FT";
}

// The view the current item record asks for.
Choice ChooseView(App& app) {
  const CurrentItem& cur = app.item;
  const uint32_t type = cur.main_type;
  const int32_t length = cur.text_length;
  if (type == kBlankedType) {
    return length > kLongestBlanked ? Choice::kNotViewable : Choice::kText;
  }
  // A type 10 or 15 record below its minimum falls through to the general rules: type 10 with
  // length 96 is shown as text when its method is 0, and asks first otherwise.
  if (type == 10 && length >= 97) return Choice::kExtended;  // "LR"
  if (type == 15 && cur.method == 555 && length >= 44) {
    return Choice::kExtended;  // "FL"
  }
  if (type == 15 && (cur.method == 601 || cur.method == 602) && length >= 208) {
    return Choice::kExtended;  // "FT"
  }
  // Decided before the length is looked at, so the question comes even for length 0.
  if (type == 27 && cur.minor_type == 398) return Choice::kAskFirst;
  if (type >= 1 && type <= 64 && cur.method == 0) {
    int32_t least = 0;
    if (type >= 16 && type <= 19) {
      least = 8;
    } else if (type == 27 && IsQORNetUp(app, app.pkt.current)) {
      least = 20;
    }
    // The length must exceed the minimum: a type 16 item of length 8 counts as having no text, one
    // of length 9 is shown.
    return length > least ? Choice::kText : Choice::kNoText;
  }
  return length > 0 ? Choice::kAskFirst : Choice::kNoText;
}

// The browser screen without its values, as after every full-screen view.
void PaintScreen(App& app) {
  app.scr.main_on_display = false;
  ShowMain(app);
  ShowGUI(app, ms::kPanelRow, 1, "itemheader" + app.scr.suffix);
}

}  // namespace

Flow ViewCurrentItem(BrowserState& b) {
  App& app = b.app;
  b.saved_item = app.pkt.current;
  if (!GetItem(app, app.pkt.current)) {
    LoTone(app);
    return Flow::kKeys;
  }
  std::string kind;  // of the extended data view, "" for the text
  switch (ChooseView(app)) {
    case Choice::kNotViewable:
      ErrorPause(app, "Can't display this item!");
      Redraw(b);
      return Flow::kKeys;
    case Choice::kExtended:
      kind = ExtendedKind(app.item);
      break;
    case Choice::kNoText:
      Message(app, 1, "\aThis item has no text segment!");
      Message(app, 2, "Press any key...");
      Delay(app, 15, true);
      Redraw(b);
      return Flow::kKeys;
    case Choice::kAskFirst:
      if (!Ask(app, kMayNotDisplay, true)) {
        Redraw(b);
        return Flow::kKeys;
      }
      break;
    case Choice::kText:
      break;
  }

  // The view's own position, taken over into pkt.current only once the packet is open again.
  int32_t item = app.pkt.current;
  const bool shown =
      kind.empty() ? ShowText(app, item) != 0 : ShowExtItem(app, kind, item);
  if (!shown) {
    ClosePacket(app);
    return Flow::kLoad;
  }
  PaintScreen(app);
  FClose(app, app.pkt.packet_fn);
  app.pkt.packet_fn = FOpen(app, "B", app.pkt.dir + app.pkt.file, 0, true);
  if (app.pkt.packet_fn == 0) {
    ErrorPause(app, "Unable to reopen packet!");
    ClosePacket(app);
    return Flow::kLoad;
  }
  app.pkt.current = app.set.sticky_list ? item : b.saved_item;
  Redraw(b);
  return Flow::kKeys;
}

}  // namespace vx2
