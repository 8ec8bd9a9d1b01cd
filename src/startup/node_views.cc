/*
 * Runs the browser's three network views. Each handler checks that its view can open, notes the
 * current item in b.saved_item, runs the view and ends in AfterView, which needs that note to be
 * in place. A refused request returns before both the note and the repaint.
 */
#include "startup/node_views.h"

#include "items/index_record.h"
#include "items/item_access.h"
#include "netdata/node_database.h"
#include "netview/dest_list.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

bool Blanked(App& app) {
  // A failed index read counts as not blanked, so the callers go on.
  IndexRecord r;
  return ReadIndex(app, app.pkt.current, &r) == err::kNone &&
         r.main_type == kBlankedType;
}

void AfterView(BrowserState& b) {
  App& app = b.app;
  if (!app.set.sticky_list) app.pkt.current = b.saved_item;
  app.scr.main_on_display = false;
  Repaint(b);
}

}  // namespace

void NodeDetailOfCurrent(BrowserState& b) {
  App& app = b.app;
  if (!NodeDataOrPopUp(app)) return;
  if (Blanked(app) || !GetItem(app, app.pkt.current)) {
    LoTone(app);
    return;
  }
  b.saved_item = app.pkt.current;
  ShowNode(app, app.item.from_node, app.pkt.current, true, 0,
           app.pkt.item_count > 1);
  AfterView(b);
}

void DestListOfCurrent(BrowserState& b) {
  App& app = b.app;
  if (Blanked(app)) {
    LoTone(app);
    return;
  }
  b.saved_item = app.pkt.current;
  ListDest(app, app.pkt.current);
  AfterView(b);
}

void NodeListOfNetwork(BrowserState& b) {
  App& app = b.app;
  if (!NodeDataOrPopUp(app)) return;
  b.saved_item = app.pkt.current;
  ListNet(app);
  AfterView(b);
}

}  // namespace vx2
