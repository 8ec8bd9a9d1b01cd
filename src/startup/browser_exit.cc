// Leaving the packet: rewriting it (Alt+C), loading another one (ESC with
// the menus off, Alt+K) and leaving the program (Alt+X), each after the
// operator's questions about deleted items and nonexistent nodes.
#include <string>

#include "startup/browser_state.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

int32_t DeletedItems(const App& app) {
  return app.counts.deleted + app.counts.recovery_deleted;
}

int CountNonExNodes(BrowserState& b) {
  return b.ops.count_nonex ? b.ops.count_nonex(b.app) : 0;
}

// The nonexistent-node check before a rewrite, for m nodes that the
// rewrite would drop. True when the rewrite may go on.
bool NonExCheck(BrowserState& b, int m, bool exiting) {
  if (m <= 0) return true;
  App& app = b.app;
  const bool one = m == 1;
  if (app.set.safety) {
    Message(app, 2,
            "This packet references " + std::to_string(m) +
                " nonexistent node" + (one ? "" : "s") + (exiting ? "!" : "."));
  }
  const std::string verb = exiting ? "Exiting" : "Rewriting";
  if (AskKeepingLine2(
          app,
          verb + " will delete " + (one ? "it" : "them") + "!  Proceed anyway?",
          true)) {
    if (Ask(app, "Do you want to edit the nonexistent node list?", false) &&
        b.ops.edit_nonex) {
      b.ops.edit_nonex(app);
    }
    return true;
  }
  if (Ask(app, "Do you want to turn the DROP_BAD_NODE option OFF?", false)) {
    // For this run only: the settings file keeps its value.
    app.set.drop_bad_node = false;
  }
  return false;
}

// "n item(s) will be deleted!  Proceed anyway?"
bool ProceedDeleting(App& app, int32_t d) {
  return Ask(app, ItemCount(d) + " will be deleted!  Proceed anyway?", true);
}

}  // namespace

Flow RewritePacket(BrowserState& b) {
  App& app = b.app;
  if (!b.ops.rewrite) {
    // Nothing to rewrite with: the packet and its marks stay.
    LoTone(app);
    return Flow::kKeys;
  }
  const int32_t d = DeletedItems(app);
  if (!Ask(app, "Do you want to rewrite this packet?", true) ||
      (d > 0 && !ProceedDeleting(app, d)) ||
      !NonExCheck(b, CountNonExNodes(b), false)) {
    Redraw(b);
    return Flow::kKeys;
  }
  const std::string dir = app.pkt.dir;
  const std::string file = app.pkt.file;
  RewriteLoaded(b);
  // Every item dropped: the packet is gone.
  if (app.sys.fs.Resolve(dir + file).empty()) {
    ClosePacket(app);
    return Flow::kChoose;
  }
  if (b.ops.scan && b.ops.scan(app, dir, file)) return Flow::kLoaded;
  ClosePacket(app);
  return Flow::kChoose;
}

Flow LoadNewPacket(BrowserState& b) {
  App& app = b.app;
  if (!Ask(app, "Do you want to load a new packet?", true)) {
    Redraw(b);
    return Flow::kKeys;
  }
  const int32_t d = DeletedItems(app);
  if (d > 0) {
    if (!ProceedDeleting(app, d)) {
      Redraw(b);
      return Flow::kKeys;
    }
  }
  const int m = CountNonExNodes(b);
  if (m > 0) {
    if (!NonExCheck(b, m, false)) {
      Redraw(b);
      return Flow::kKeys;
    }
    b.rewrite_requested = true;
    return Flow::kChoose;
  }
  if (d > 0) {
    // Rewritten now, or the marks are dropped.
    if (Ask(app, "Do you want to rewrite this packet?", true)) {
      b.rewrite_requested = true;
    } else {
      ClosePacket(app);
    }
    return Flow::kChoose;
  }
  ClosePacket(app);
  return Flow::kLoad;
}

Flow ExitBrowser(BrowserState& b) {
  App& app = b.app;
  const int32_t d = DeletedItems(app);
  if (d > 0 && app.set.safety) {
    Message(app, 2, ItemCount(d) + " will be PERMANENTLY deleted!");
  }
  const std::string question = "Are you sure you want to exit VEXA-II?";
  if (!(d > 0 ? AskKeepingLine2(app, question, true)
              : Ask(app, question, true))) {
    Redraw(b);
    return Flow::kKeys;
  }
  const int m = CountNonExNodes(b);
  if (m > 0) {
    if (!NonExCheck(b, m, true)) {
      Redraw(b);
      return Flow::kKeys;
    }
    RewriteLoaded(b);
    return Flow::kEnd;
  }
  if (d > 0 && Ask(app, "Do you want to rewrite the packet?", true)) {
    RewriteLoaded(b);
  }
  return Flow::kEnd;
}

}  // namespace vx2
