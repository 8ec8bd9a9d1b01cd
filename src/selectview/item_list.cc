/*
 * Runs the item selection list, a scrolling page of items with a bar, from which an item is chosen
 * or worked on. SelectItem builds an ItemList, whose Run gives its callbacks to RunListView; a key
 * of the list's own is looked up in kKeys and carried out by Act, which then redraws as much as
 * the action calls for. list_ holds the page and the bar, and chosen_ the result, which stays 0
 * until an item is chosen.
 */
#include "selectview/item_list.h"

#include <algorithm>
#include <new>
#include <string>

#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/jump_item.h"
#include "itemview/sub_viewer.h"
#include "netdata/node_database.h"
#include "netview/dest_list.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "netview/packet_summary.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "select/item_flags.h"
#include "select/search.h"
#include "selectview/item_list_layout.h"
#include "selectview/item_list_marks.h"
#include "selectview/item_list_search.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/list_view.h"
#include "ui/questions.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace il = item_list_layout;

constexpr int kWhite = 15, kYellow = 14, kBlue = 1;

enum class Action {
  kChoose,
  kTag,
  kGoTo,
  kDelete,
  kRestore,
  kMassDelete,
  kMassRestore,
  kTruncate,
  kNodeDetail,
  kDestList,
  kSummary,
  kNodeList,
  kSub,
  kPrevHit,
  kNextHit,
  kPrevTagged,
  kNextTagged,
  kHelp,
  kSearch,
};

// The list's own keys (the cursor keys belong to the list component).
constexpr ViewKey<Action> kKeys[] = {
    {0, '\r', Action::kChoose},    {0, ' ', Action::kTag},
    {34, 0, Action::kGoTo},                                    // Alt+G
    {0, '.', Action::kDelete},     {32, 0, Action::kDelete},   // Alt+D
    {83, 0, Action::kDelete},                                  // Del
    {0, '0', Action::kRestore},    {19, 0, Action::kRestore},  // Alt+R
    {82, 0, Action::kRestore},                                 // Ins
    {0, 4, Action::kMassDelete},                               // Ctrl+D
    {0, 18, Action::kMassRestore},                             // Ctrl+R
    {20, 0, Action::kTruncate},                                // Alt+T
    {33, 0, Action::kNodeDetail},                              // Alt+F
    {38, 0, Action::kDestList},                                // Alt+L
    {50, 0, Action::kSummary},                                 // Alt+M
    {49, 0, Action::kNodeList},                                // Alt+N
    {22, 0, Action::kSub},                                     // Alt+U
    {115, 0, Action::kPrevHit},                                // Ctrl+Left
    {116, 0, Action::kNextHit},                                // Ctrl+Right
    {26, 0, Action::kPrevTagged},                              // Alt+[
    {155, 0, Action::kPrevTagged},                             // Alt+Left
    {27, 0, Action::kNextTagged},                              // Alt+]
    {157, 0, Action::kNextTagged},                             // Alt+Right
    {0, '?', Action::kHelp},       {59, 0, Action::kHelp},     // F1
    {68, 0, Action::kSearch},                                  // F10
};

// The pull-down menus 10 to 15: "itemselect", "itemview", "maindelete",
// "mainrestore", "itemsearch" and "help".
constexpr int kFirstMenu = 10, kLastMenu = 15;

bool Blanked(App& app, int32_t item) {
  IndexRecord r;
  return ReadIndex(app, item, &r) == err::kNone && r.main_type == kBlankedType;
}

class ItemList {
 public:
  explicit ItemList(App& app) : app_(app) {
    list_.count = app.pkt.item_count;
    list_.page = il::Lines(app.scr.lines);
    // The inner max keeps the bounds of the clamp in order when the count is 0.
    anchor_ = std::clamp(app.pkt.current, 1, std::max(1, list_.count));
    PositionOn(anchor_);
  }

  int32_t Run() {
    app_.sys.screen.SetColor(kYellow, kBlue);
    DrawAll();
    ListViewParts view;
    view.top_row = il::kFirstRow;
    view.paint = [this](int row, int32_t item, bool) {
      SelectItemLine(app_, item, list_.count, list_.first, row, BarRow());
    };
    view.first_menu = kFirstMenu;
    view.last_menu = kLastMenu;
    view.before_key = [this] { BeforeKey(); };
    view.on_key = [this](const std::string& key) { return OnKey(key); };
    view.on_leave = [this] {
      // The current item becomes the anchor, which may differ from the item under the bar, since
      // moving the bar does not change the anchor.
      if (app_.set.sticky_list) app_.pkt.current = anchor_;
      return ViewFlow::kLeave;
    };
    view.after_menus = [this] { ShowMessages(); };
    RunListView(app_, list_, view);
    return chosen_;
  }

 private:
  int32_t Selected() const { return list_.Current(); }
  // list_.row counts from 1, so row 1 is il::kFirstRow itself.
  int BarRow() const { return il::kFirstRow + list_.row - 1; }

  // The list starts with the item when the page can; else the last page
  // is shown with the bar on the item.
  void PositionOn(int32_t item) {
    // With 100 items and a page of 18, item 50 becomes the first line with the bar on row 1. Item
    // 95 would leave the page short, so the page starts at 83 and the bar is on row 13. A list
    // shorter than the page starts at 1.
    list_.first = item;
    if (list_.first + list_.page > list_.count) {
      list_.first = std::max(1, list_.count - list_.page + 1);
    }
    list_.row = static_cast<int>(item - list_.first + 1);
  }

  // After a search or the go-to prompt: the item found becomes the anchor.
  void MoveAnchor(int32_t item, bool current) {
    anchor_ = item;
    // ItemView passes false here because the view has already set the current item; Found passes
    // the STICKY_LIST setting.
    if (current) app_.pkt.current = item;
    PositionOn(item);
  }

  ViewFlow OnKey(const std::string& key) {
    const auto action = FindViewKey(kKeys, key);
    if (!action) return ViewFlow::kUnknown;
    try {
      return Act(*action);
    } catch (const std::bad_alloc&) {
      // The list goes on after the error is logged, though the action may have been carried out in
      // part.
      ErrLog(app_, err::kOutOfMemory, "SelectItem");
      return ViewFlow::kStay;
    }
  }

  ViewFlow Act(Action action) {
    const int32_t sel = Selected();
    switch (action) {
      case Action::kChoose:
        chosen_ = sel;
        return ViewFlow::kLeave;
      case Action::kTag:
        SetTag(app_, sel, kFlagTagged, TagMode::kToggle);
        DrawSelected();
        break;
      case Action::kGoTo: {
        if (list_.count <= 1) return ViewFlow::kUnknown;
        const int32_t n = JumpItem(app_);
        // An answer outside the list leaves the bar and the anchor where they were.
        if (n >= 1 && n <= list_.count) {
          MoveAnchor(n, true);
          DrawPage();
        }
        break;
      }
      case Action::kDelete:
      case Action::kRestore:
        // Both keys are refused on a blanked item before SetTag can touch its record or the
        // deleted counter.
        if (Blanked(app_, sel)) return ViewFlow::kUnknown;
        SetTag(app_, sel, kFlagDeleted,
               action == Action::kDelete ? TagMode::kSet : TagMode::kClear);
        DrawSelected();
        break;
      case Action::kMassDelete:
        ItemListMassDelete(app_);
        AfterMarks();
        break;
      case Action::kMassRestore:
        ItemListMassRestore(app_);
        AfterMarks();
        break;
      case Action::kTruncate:
        ItemListTruncate(app_, sel);
        AfterMarks();
        break;
      case Action::kNodeDetail:
        // Without node data the key still counts as handled, while a blanked or unreadable item
        // makes it an unknown key. GetItem has to succeed before the view opens, since ShowNode is
        // given the from_node of app_.item.
        if (!NodeDataOrPopUp(app_)) break;
        if (Blanked(app_, sel) || !GetItem(app_, sel)) {
          return ViewFlow::kUnknown;
        }
        ItemView([&] {
          ShowNode(app_, app_.item.from_node, sel, true, 0, list_.count > 1);
        });
        break;
      case Action::kDestList:
        if (Blanked(app_, sel)) return ViewFlow::kUnknown;
        ItemView([&] { ListDest(app_, sel); });
        break;
      case Action::kSummary:
        PktSumm(app_);
        Repaint();
        break;
      case Action::kNodeList:
        if (!NodeDataOrPopUp(app_)) break;
        ListNet(app_);
        Repaint();
        break;
      case Action::kSub:
        return SubOfSelected(sel);
      case Action::kPrevHit:
      case Action::kNextHit:
        Found(ListHitSearch(
            app_, sel, action == Action::kPrevHit ? kBackwards : kForwards));
        break;
      case Action::kPrevTagged:
      case Action::kNextTagged:
        Found(ListTagSearch(
            app_, sel, action == Action::kPrevTagged ? kBackwards : kForwards));
        break;
      case Action::kHelp:
        if (ExtHelp(app_, "IL")) Repaint();
        break;
      case Action::kSearch:
        // The callback lets the search paint the list while it is still running; the call after it
        // paints the list at the end in any case.
        ListSearchAndMark(app_, [this] { Repaint(); });
        Repaint();
        break;
    }
    return ViewFlow::kStay;
  }

  // Alt+U: the sub of the selected item, for the sub-board traffic.
  ViewFlow SubOfSelected(int32_t sel) {
    // GetItem comes first because the tests of the main type look at the item it has just read.
    if (!GetItem(app_, sel) || app_.item.main_type == kBlankedType) {
      return ViewFlow::kUnknown;
    }
    if (!HasSubtype(app_.item.main_type)) {
      ErrorPause(app_, "This item does not belong to a sub!");
      ShowMessages();
      return ViewFlow::kStay;
    }
    // ShowSub gets this local instead of the const sel, and its value is not read afterwards, so
    // the bar and the anchor stay in place.
    int32_t item = sel;
    ShowSub(app_, app_.item.subtype, item);
    Repaint();
    return ViewFlow::kStay;
  }

  // A view of the selected item that may step to other items: with
  // STICKY_LIST on the list follows the item it ended on; with it off the
  // list stays where it was (and the current item too).
  template <typename View>
  void ItemView(View view) {
    const int32_t before = app_.pkt.current;
    view();
    if (app_.set.sticky_list) {
      // Compared with the current item from before the view, not with the bar: a view that ends on
      // the same current item leaves the bar alone, even when the bar is on another item.
      if (app_.pkt.current != before) MoveAnchor(app_.pkt.current, false);
    } else {
      app_.pkt.current = before;
    }
    Repaint();
  }

  // A search result: the item found becomes the anchor, with STICKY_LIST on
  // also the current item.
  void Found(int32_t item) {
    // Zero and negative results leave the list where it is; DoSearch and FindFlagged return such
    // values when they have no hit.
    if (item > 0) {
      MoveAnchor(item, app_.set.sticky_list);
      DrawPage();
    }
    ShowMessages();
  }

  void AfterMarks() {
    // The mass commands are not given the selected item, so the whole page is drawn and not just
    // the bar's row.
    DrawPage();
    ShowMessages();
  }

  // The whole screen after a view that covered it.
  void Repaint() {
    // Cleared before ShowMain, as in RepaintBrowser, because another view has covered the main
    // screen.
    app_.scr.main_on_display = false;
    ShowMain(app_);
    DrawAll();
  }

  void DrawAll() {
    // The panel goes first, since the item lines and the messages are painted after it and would
    // otherwise be covered.
    ShowGUI(app_, il::kScreenRow, il::kScreenCol, "itemlist" + app_.scr.suffix);
    DrawPage();
    ShowMessages();
  }

  void DrawPage() {
    // Runs over the full page even when the list is shorter: 5 items on a page of 18 still give
    // calls for 6 to 18, which SelectItemLine can tell by the count.
    for (int r = 1; r <= list_.page; ++r) {
      SelectItemLine(app_, list_.first + r - 1, list_.count, list_.first,
                     il::kFirstRow + r - 1, BarRow());
    }
  }

  void DrawSelected() {
    SelectItemLine(app_, Selected(), list_.count, list_.first, BarRow(),
                   BarRow());
  }

  // Before each key: the selected item read, its type label and the
  // position bar.
  void BeforeKey() {
    const int32_t sel = Selected();
    // Stays empty when the item cannot be read, so the label of the item before does not remain on
    // the screen.
    std::string label;
    if (GetItem(app_, sel)) {
      label = ItemName(app_, sel, app_.item.main_type, app_.item.minor_type);
    }
    PrintAt(app_, il::LabelRow(app_.scr.lines), il::kLabelCol, kWhite, kBlue,
            LeftIn(label, il::kLabelWidth));
    // A list that fits on one page gets no position bar.
    if (list_.count > list_.page) {
      VertiBar(app_, il::kBarCol, il::kFirstRow, il::kFirstRow + list_.page - 1,
               list_.count, sel);
    }
  }

  void ShowMessages() {
    Message(app_, 1, "Use cursor pad keys to select item");
    Message(app_, 2,
            std::string("Press ENTER when item is selected, or ") +
                (app_.set.use_pull_down ? "ESC for menus" : "ESC to exit"));
  }

  App& app_;
  ScrollList list_;
  int32_t anchor_ = 0;
  int32_t chosen_ = 0;
};

}  // namespace

int32_t SelectItem(App& app) {
  // An empty packet gives the same 0 as leaving without a choice, and no list is opened with no
  // item for the bar.
  if (app.pkt.item_count < 1) return 0;
  return ItemList(app).Run();
}

bool ItemListKnowsKey(const std::string& key) {
  // Escape and the cursor keys are not in kKeys, so they are tested apart. True does not mean that
  // the key applies to the selected item: Act may still refuse it.
  return key == "\x1b" || IsListKey(key) || FindViewKey(kKeys, key).has_value();
}

}  // namespace vx2
