// The inner loop of the browser: one key per pass, dispatched by the key
// table.
#include "startup/browser_keys.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "items/item_access.h"
#include "itemview/sub_viewer.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "select/search.h"
#include "select/search_criteria.h"
#include "selectview/tag_menu.h"
#include "startup/browser_state.h"
#include "startup/node_views.h"
#include "startup/view_item.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/pull_down.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace k = browser_keys;

enum class Action {
  kNone,
  // Stepping.
  kNext,
  kPrevious,
  kForward10,
  kBack10,
  kForward100,
  kBack100,
  kFirst,
  kLast,
  kMiddle,
  kGoTo,
  // Marks.
  kTag,
  kDelete,
  kRestore,
  kMassDelete,
  kMassRestore,
  kTruncate,
  // The packet.
  kRewrite,
  kLoadNew,
  kExit,
  // Settings.
  kOptLinesValue,
  kToggleOptLines,
  kTogglePause,
  kToggleSound,
  kNextScreenSize,
  kToggleHighRes,
  kWriteSettings,
  // Views and searches.
  kView,
  kMenus,
  kMassExtract,
  kExtract,
  kNodeDetail,
  kDestList,
  kNodeList,
  kSummary,
  kSubData,
  kItemList,
  kPrevTagged,
  kNextTagged,
  kPrevHit,
  kNextHit,
  kHelp,
  kConfig,
  kTagMenu,
  kSearch,
};

struct KeyRow {
  int scan;   // extended key: its scan code; else 0
  char text;  // ordinary key: its character
  Action action;
};

// The key table.
constexpr KeyRow kKeyTable[] = {
    {k::kUp, 0, Action::kNext},
    {0, '+', Action::kNext},
    {0, '8', Action::kNext},
    {k::kDown, 0, Action::kPrevious},
    {0, '-', Action::kPrevious},
    {0, '2', Action::kPrevious},
    {k::kRight, 0, Action::kForward10},
    {0, '6', Action::kForward10},
    {k::kLeft, 0, Action::kBack10},
    {0, '4', Action::kBack10},
    {k::kPgUp, 0, Action::kForward100},
    {0, '9', Action::kForward100},
    {k::kPgDn, 0, Action::kBack100},
    {0, '3', Action::kBack100},
    {k::kHome, 0, Action::kFirst},
    {0, '7', Action::kFirst},
    {k::kEnd, 0, Action::kLast},
    {0, '1', Action::kLast},
    {k::kPad5, 0, Action::kMiddle},
    {0, '5', Action::kMiddle},
    {0, k::kEnter, Action::kView},
    {0, ' ', Action::kTag},
    {k::kDel, 0, Action::kDelete},
    {0, '.', Action::kDelete},
    {k::kAltD, 0, Action::kDelete},
    {k::kIns, 0, Action::kRestore},
    {0, '0', Action::kRestore},
    {k::kAltR, 0, Action::kRestore},
    {0, k::kCtrlD, Action::kMassDelete},
    {0, k::kCtrlR, Action::kMassRestore},
    {0, k::kCtrlE, Action::kMassExtract},
    {k::kAltT, 0, Action::kTruncate},
    {k::kAltC, 0, Action::kRewrite},
    {k::kAltK, 0, Action::kLoadNew},
    {k::kAltX, 0, Action::kExit},
    {k::kAltE, 0, Action::kExtract},
    {k::kAltF, 0, Action::kNodeDetail},
    {k::kAltL, 0, Action::kDestList},
    {k::kAltN, 0, Action::kNodeList},
    {k::kAltM, 0, Action::kSummary},
    {k::kAltU, 0, Action::kSubData},
    {k::kAltG, 0, Action::kGoTo},
    {k::kAltI, 0, Action::kItemList},
    {k::kAltOpenBracket, 0, Action::kPrevTagged},
    {k::kAltLeft, 0, Action::kPrevTagged},
    {k::kAltCloseBracket, 0, Action::kNextTagged},
    {k::kAltRight, 0, Action::kNextTagged},
    {k::kCtrlLeft, 0, Action::kPrevHit},
    {k::kCtrlRight, 0, Action::kNextHit},
    {k::kF1, 0, Action::kHelp},
    {0, '?', Action::kHelp},
    {k::kF2, 0, Action::kConfig},
    {k::kF3, 0, Action::kTagMenu},
    {k::kF10, 0, Action::kSearch},
    {0, k::kCtrlO, Action::kOptLinesValue},
    {k::kAltO, 0, Action::kToggleOptLines},
    {k::kAltP, 0, Action::kTogglePause},
    {k::kAltS, 0, Action::kToggleSound},
    {0, k::kCtrlV, Action::kNextScreenSize},
    {k::kAltV, 0, Action::kToggleHighRes},
    {k::kAltW, 0, Action::kWriteSettings},
};

Action ActionOf(const App& app, const std::string& key) {
  if (key.size() == 1 && key[0] == k::kEsc) {
    return app.set.use_pull_down ? Action::kMenus : Action::kLoadNew;
  }
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!extended && key.size() != 1) return Action::kNone;
  for (const KeyRow& row : kKeyTable) {
    if (extended ? row.scan == static_cast<uint8_t>(key[1])
                 : row.scan == 0 && row.text == key[0]) {
      return row.action;
    }
  }
  return Action::kNone;
}

// The sub data of the current item (Alt+U): only sub-board traffic
// belongs to a sub.
void SubDataOfCurrent(BrowserState& b) {
  App& app = b.app;
  if (!GetItem(app, app.pkt.current) || app.item.main_type == kBlankedType) {
    LoTone(app);
    return;
  }
  const uint32_t t = app.item.main_type;
  if (t == 3 || t == 5 || (t >= 16 && t <= 19) || t == 26) {
    int32_t item = app.pkt.current;
    ShowSub(app, app.item.subtype, item);
    Repaint(b);
  } else {
    ErrorPause(app, "This item does not belong to a sub!");
    Redraw(b);
  }
}

// The packet summary (Alt+M); it refuses itself in low-memory mode.
void SummaryOfPacket(BrowserState& b) {
  if (!b.ops.packet_summary) return LoTone(b.app);
  b.ops.packet_summary(b.app);
  Repaint(b);
}

// The item selection list (Alt+I): the item chosen becomes current.
void ItemListOfPacket(BrowserState& b) {
  App& app = b.app;
  if (!b.ops.select_item) return LoTone(app);
  const int32_t chosen = b.ops.select_item(app);
  if (chosen > 0 && chosen <= app.pkt.item_count) app.pkt.current = chosen;
  Repaint(b);
}

// Moves to another item; the error tone when it would not move.
void MoveTo(BrowserState& b, int32_t item) {
  App& app = b.app;
  if (item == app.pkt.current) {
    LoTone(app);
    return;
  }
  app.pkt.current = item;
  Redraw(b);
}

void Step(BrowserState& b, Action action) {
  App& app = b.app;
  const int32_t count = app.pkt.item_count;
  const int32_t cur = app.pkt.current;
  switch (action) {
    case Action::kNext:  // wraps after the last item
      app.pkt.current = cur >= count ? 1 : cur + 1;
      Redraw(b);
      return;
    case Action::kPrevious:  // wraps before the first
      app.pkt.current = cur <= 1 ? count : cur - 1;
      Redraw(b);
      return;
    case Action::kForward10:
      return MoveTo(b, std::min(count, cur + 10));
    case Action::kBack10:
      return MoveTo(b, std::max(1, cur - 10));
    case Action::kForward100:
      return MoveTo(b, std::min(count, cur + 100));
    case Action::kBack100:
      return MoveTo(b, std::max(1, cur - 100));
    case Action::kFirst:
      return MoveTo(b, 1);
    case Action::kLast:
      return MoveTo(b, count);
    case Action::kMiddle: {
      const auto middle = static_cast<int32_t>(std::floor(count / 2.0 + 0.5));
      app.pkt.current = std::clamp(middle, 1, std::max(count, 1));
      Redraw(b);
      return;
    }
    default:
      return;
  }
}

void ToggleTag(BrowserState& b) {
  SetTag(b.app, b.app.pkt.current, kFlagTagged, TagMode::kToggle);
  ShowTagMark(b.app);
}

void DeleteCurrent(BrowserState& b) {
  if (b.item_deleted) {
    LoTone(b.app);
    return;
  }
  SetTag(b.app, b.app.pkt.current, kFlagDeleted, TagMode::kSet);
  Redraw(b);
}

void RestoreCurrent(BrowserState& b) {
  App& app = b.app;
  IndexRecord r;
  if (!b.item_deleted || ReadIndex(app, app.pkt.current, &r) != 0 ||
      r.main_type == kBlankedType) {
    LoTone(app);
    return;
  }
  SetTag(app, app.pkt.current, kFlagDeleted, TagMode::kClear);
  Redraw(b);
}

void GoToItem(BrowserState& b) {
  App& app = b.app;
  if (app.pkt.item_count <= 1 || !b.ops.jump_item) {
    LoTone(app);
    return;
  }
  const int32_t n = b.ops.jump_item(app);
  if (n >= 1 && n <= app.pkt.item_count) app.pkt.current = n;
  Redraw(b);
}

// The previous or next tagged item (Alt+[, Alt+Left, Alt+], Alt+Right).
void FindTagged(BrowserState& b, int direction) {
  App& app = b.app;
  if (app.counts.tagged <= 0) {
    ErrorPause(app, "No items have been tagged!");
  } else if (const int32_t n = DoSearch(app, app.pkt.current, direction,
                                        kShowFull, kTagsOnly);
             n > 0) {
    app.pkt.current = n;
  } else {
    ErrorPause(app, "Search for tagged items failed!",
               "Please report this to the author.  Press any key...");
  }
  Redraw(b);
}

// The previous or next search hit (Ctrl+Left, Ctrl+Right).
void FindHit(BrowserState& b, int direction) {
  App& app = b.app;
  const std::string none = "No items matched the last search criteria!";
  if (app.counts.hits <= 0) {
    ErrorPause(app, CountSFlags(app.search) == 0
                        ? "No search criteria set - use F10 to define"
                        : none);
  } else if (const int32_t n = DoSearch(app, app.pkt.current, direction,
                                        kShowFull, kCriteria);
             n > 0) {
    app.pkt.current = n;
  } else if (n == -1) {
    ErrorPause(app, none);
  }
  Redraw(b);
}

void Toggle(App& app, bool& setting) {
  setting = !setting;
  ShowStat(app);
}

Flow Dispatch(BrowserState& b, Action action) {
  App& app = b.app;
  switch (action) {
    case Action::kNext:
    case Action::kPrevious:
    case Action::kForward10:
    case Action::kBack10:
    case Action::kForward100:
    case Action::kBack100:
    case Action::kFirst:
    case Action::kLast:
    case Action::kMiddle:
      Step(b, action);
      break;
    case Action::kGoTo:
      GoToItem(b);
      break;
    case Action::kTag:
      ToggleTag(b);
      break;
    case Action::kDelete:
      DeleteCurrent(b);
      break;
    case Action::kRestore:
      RestoreCurrent(b);
      break;
    case Action::kMassDelete:
      MassDelete(b);
      break;
    case Action::kMassRestore:
      MassRestore(b);
      break;
    case Action::kTruncate:
      TruncateHere(b);
      break;
    case Action::kRewrite:
      return RewritePacket(b);
    case Action::kLoadNew:
      return LoadNewPacket(b);
    case Action::kExit:
      return ExitBrowser(b);
    case Action::kOptLinesValue:
      AskOptLinesValue(b);
      break;
    case Action::kToggleOptLines:
      Toggle(app, app.set.opt_lines);
      break;
    case Action::kTogglePause:
      Toggle(app, app.set.pause);
      break;
    case Action::kToggleSound:
      Toggle(app, app.set.sound);
      break;
    case Action::kNextScreenSize:
      NextScreenSize(b);
      break;
    case Action::kToggleHighRes:
      ToggleHighRes(b);
      break;
    case Action::kWriteSettings:
      WriteSettings(b);
      break;
    case Action::kView:
      return ViewCurrentItem(b);
    case Action::kSubData:  // Alt+U
      SubDataOfCurrent(b);
      break;
    case Action::kNodeDetail:
      NodeDetailOfCurrent(b);
      break;
    case Action::kDestList:
      DestListOfCurrent(b);
      break;
    case Action::kNodeList:
      NodeListOfNetwork(b);
      break;

    case Action::kSummary:
      SummaryOfPacket(b);
      break;
    case Action::kItemList:
      ItemListOfPacket(b);
      break;
    case Action::kExtract:  // Alt+E
      ExtractCurrent(b);
      break;
    case Action::kMassExtract:  // Ctrl+E
      MassExtract(b);
      break;
    case Action::kConfig:  // F2
      if (!b.ops.config) {
        LoTone(app);
        break;
      }
      b.ops.config(app);
      Repaint(b);
      break;

    case Action::kPrevTagged:
      FindTagged(b, kBackwards);
      break;
    case Action::kNextTagged:
      FindTagged(b, kForwards);
      break;
    case Action::kPrevHit:
      FindHit(b, kBackwards);
      break;
    case Action::kNextHit:
      FindHit(b, kForwards);
      break;
    case Action::kMenus: {  // ESC with USE_PULL_DOWN on
      // The chosen entry's key goes on as if it had been typed; nothing
      // chosen (or ESC itself) only redraws.
      const std::string chosen = PDKey(app, 1, 9);
      const Action a = chosen.empty() ? Action::kMenus : ActionOf(app, chosen);
      Redraw(b);  // the hint lines back in place of the menus' own
      if (a == Action::kMenus) break;
      return Dispatch(b, a);
    }
    case Action::kHelp:  // F1, "?"
      MainHelp(app);
      Repaint(b);
      break;
    case Action::kTagMenu:
      TagMenu(app);
      Redraw(b);
      break;
    case Action::kSearch:
      SearchAndMark(app);
      Redraw(b);
      break;

    case Action::kNone:
      LoTone(app);
      break;
  }
  return Flow::kKeys;
}

}  // namespace

bool BrowserKeyWorks(const App& app, const std::string& key) {
  const Action action = ActionOf(app, key);
  return action != Action::kNone;
}

Flow BrowseItems(BrowserState& b) {
  App& app = b.app;
  for (;;) {
    IndexRecord r;
    b.item_deleted =
        ReadIndex(app, app.pkt.current, &r) == err::kNone && r.Deleted();
    const std::string key = GetKey(app, kKeyWaitForceClock);
    Flow flow = Flow::kKeys;
    try {
      flow = Dispatch(b, ActionOf(app, key));
    } catch (const std::bad_alloc&) {
      ErrLog(app, err::kOutOfMemory, "Main");
    }
    if (flow != Flow::kKeys) return flow;
  }
}

}  // namespace vx2
