/*
 * Shows the destination nodes of one packet item as a scrolling list and lets the operator step to
 * other items or open node views from it. Control runs from ListDest through a temporary
 * DestListScreen into RunListView, which calls back for painting, keys and leaving. The lines are
 * drawn from app.item, a record shared with other views, so it is read again with GetItem after a
 * node or network view before the list is painted. Node names and routes come from app.nodes
 * through FindNode; without that list the lines shrink to bare node numbers.
 */
#include "netview/dest_list.h"

#include <array>
#include <cstdint>
#include <string>

#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/jump_item.h"
#include "netdata/node_database.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/list_view.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The screen "destlist": drawn at row 6, the header in rows 7 and 8, the
// list from row 12 on every height, 6 lines on 25 rows, 24 on 43 and 31
// on 50.
namespace layout {
constexpr int kScreenRow = 6;
constexpr int kScreenCol = 1;
constexpr int kItemRow = 7, kItemCol = 32, kItemWidth = 41;
constexpr int kTypeRow = 8, kTypeCol = 7, kTypeWidth = 66;
constexpr int kEndCol = 72;  // the right-aligned header texts end here
constexpr int kFirstRow = 12;
constexpr int kLines25 = 6;
constexpr int kLines43 = 24;
constexpr int kLines50 = 31;
// The fields of a line: each is a blank, the field and a blank.
constexpr int kNodeCol = 6, kNodeWidth = 6;
constexpr int kNameCol = 15, kNameWidth = 40;
constexpr int kHopCol = 58, kHopWidth = 6;
constexpr int kHopsCol = 67, kHopsWidth = 5;
// Written over the list when there is no node data: centred as
// (81 - length) / 2 + 4.
constexpr int kNoDataRow = 12;

// Heights other than 43 and 50 get the 6-line page. From row 12 the pages end at row 17, 35 or 42.
int Lines(const ScreenState& s) {
  return s.lines == 43 ? kLines43 : s.lines == 50 ? kLines50 : kLines25;
}
}  // namespace layout

constexpr int kWhite = 15, kYellow = 14, kCyan = 11, kBlue = 1;
constexpr char kMark = static_cast<char>(254);
constexpr char kEnter = '\r';
constexpr int kScanF1 = 59, kScanAltF = 33, kScanAltN = 49, kScanAltG = 34;
constexpr int kScanLeft = 75, kScanRight = 77;
constexpr int kMaxShownHops = 9999;
constexpr char kNoData[] = "<<< Network Data Not Loaded >>>";

// The name bytes up to the first zero byte, trailing blanks removed.
std::string NameText(const std::array<char, 40>& name) {
  // The array need not hold a zero byte: find then gives npos and substr keeps all 40 bytes. A
  // name of nothing but blanks also gives npos, and npos + 1 wraps to 0, so the result is empty.
  std::string s(name.data(), name.size());
  s = s.substr(0, s.find('\0'));
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Whether the node list can be used: loaded, and not a /LOMEM run.
bool NodeData(const App& app) { return app.nodes.Loaded() && !app.start.lomem; }

// The list's pull-down menus: 16 "dlistselect" and 17 "help".
constexpr int kFirstMenu = 16, kLastMenu = 17;

// The help topic "DL"; true when it painted the whole screen.
bool ShowDestListHelp(App& app) { return ExtHelp(app, "DL"); }

// Keeps three things in step: item_, the record in app.item and list_.count, which is the length
// of that record's dests. Open and Redraw restore this before they draw.
class DestListScreen {
 public:
  DestListScreen(App& app, int32_t item) : app_(app), item_(item) {}

  void Run() {
    if (!Open(item_)) return;
    ListViewParts view;
    view.top_row = layout::kFirstRow;
    view.paint = Painter();
    view.first_menu = kFirstMenu;
    view.last_menu = kLastMenu;
    // The no-data line stands over the list lines that a move repaints.
    view.before_key = [this] {
      if (!NodeData(app_)) ShowNoData();
    };
    view.on_key = [this](const std::string& key) { return OnKey(key); };
    view.on_leave = [this] {
      // Stepping through items changes item_ alone; the packet's current item follows here, and
      // only with the sticky list setting.
      if (app_.set.sticky_list) app_.pkt.current = item_;
      return ViewFlow::kLeave;
    };
    view.after_menus = [this] { ShowMessages(); };
    RunListView(app_, list_, view);
  }

 private:
  // The list's own keys; kLeave also when an item cannot be read.
  ViewFlow OnKey(const std::string& key) {
    const int32_t items = app_.pkt.item_count;
    bool ok = true;
    if (key.size() == 1 && key[0] == kEnter) {
      if (!NodeData(app_)) {
        PopUp(app_, "nonet");
        return ViewFlow::kStay;
      }
      // List positions count from 1 and dests from 0, so position 3 reads dests[2].
      const int32_t dest = list_.Current();
      ShowNode(app_, app_.item.dests[static_cast<size_t>(dest - 1)], item_,
               true, dest, list_.count > 1);
      ok = Redraw();
    } else if (IsExt(key, kScanAltF)) {
      if (!NodeData(app_)) {
        PopUp(app_, "nonet");
        return ViewFlow::kStay;
      }
      // The current item is noted beforehand because the node view may move it. With the sticky
      // list on, a changed value opens that item with its list at the start; otherwise the old
      // item returns at its old position.
      const int32_t current = app_.pkt.current;
      ShowNode(app_, app_.item.from_node, item_, true, 0, items > 1);
      if (app_.set.sticky_list && app_.pkt.current != current) {
        ok = Open(app_.pkt.current);
      } else {
        ok = Redraw();
      }
    } else if (IsExt(key, kScanAltN)) {
      if (!NodeData(app_)) {
        PopUp(app_, "nonet");
        return ViewFlow::kStay;
      }
      ListNet(app_);
      ShowMain(app_);
      ok = Redraw();
    } else if (IsExt(key, kScanAltG)) {
      if (items <= 1) return ViewFlow::kUnknown;
      const int32_t n = JumpItem(app_);
      // A number outside 1..items leaves the item and its list untouched, and the view stays.
      if (n >= 1 && n <= items) ok = Open(n);
    } else if (key == "4" || IsExt(key, kScanLeft)) {
      if (items <= 1) return ViewFlow::kUnknown;
      // Stepping wraps around: in a packet of 5 items, left from item 1 opens item 5, and right
      // from item 5 opens item 1.
      ok = Open(item_ <= 1 ? items : item_ - 1);
    } else if (key == "6" || IsExt(key, kScanRight)) {
      if (items <= 1) return ViewFlow::kUnknown;
      ok = Open(item_ >= items ? 1 : item_ + 1);
    } else if (key == "?" || IsExt(key, kScanF1)) {
      // Help that did not take the whole screen needs no repainting here. After a full-screen one
      // DrawAll is enough, since item and list position are kept.
      if (ShowDestListHelp(app_)) {
        app_.scr.main_on_display = false;
        ShowMain(app_);
        DrawAll();
      }
    } else {
      return ViewFlow::kUnknown;
    }
    return ok ? ViewFlow::kStay : ViewFlow::kLeave;
  }

  ListLinePainter Painter() {
    return [this](int row, int32_t entry, bool cursor) {
      // ListDestLine marks the line whose row equals the cursor row; 0 matches no list row, as
      // these start at 12.
      ListDestLine(app_, entry, list_.count, row, cursor ? row : 0);
    };
  }

  // Reads item n and shows it with the list at its start; false when it
  // cannot be read.
  bool Open(int32_t n) {
    // item_ and list_ change only after a successful read, so a failure leaves both as they were.
    if (!GetItem(app_, n)) return false;
    item_ = n;
    list_ = ScrollList{};
    list_.count = static_cast<int32_t>(app_.item.dests.size());
    list_.page = layout::Lines(app_.scr);
    list_.Fit();
    DrawAll();
    return true;
  }

  // The same item again after another view, the list where it stood.
  bool Redraw() {
    if (!GetItem(app_, item_)) return false;
    // The count is taken afresh from the record just read, then Fit adjusts the kept position to
    // it.
    list_.count = static_cast<int32_t>(app_.item.dests.size());
    list_.Fit();
    DrawAll();
    return true;
  }

  void DrawAll() {
    using namespace layout;
    ShowGUI(app_, kScreenRow, kScreenCol, "destlist" + app_.scr.suffix);
    ShowStat(app_);
    const CurrentItem& it = app_.item;
    // Copied out because ItemName reads the item again while it refers to the app.item record.
    const uint32_t main_type = it.main_type, minor_type = it.minor_type;
    // The type label reads the item again; the record stays this item.
    const std::string label = ItemName(app_, item_, main_type, minor_type);
    // Blanks columns 32 to 72 first, so a shorter text leaves no remains of a longer one. For item
    // 12 of 340, "12" starts at column 32, " of " at 34 and "340" at 38.
    PrintAt(app_, kItemRow, kItemCol, kWhite, kBlue,
            std::string(kItemWidth, ' '));
    const std::string number = std::to_string(item_);
    PrintAt(app_, kItemRow, kItemCol, kCyan, kBlue, number);
    PrintAt(app_, kItemRow, kItemCol + static_cast<int>(number.size()), kYellow,
            kBlue, " of ");
    PrintAt(app_, kItemRow, kItemCol + static_cast<int>(number.size()) + 4,
            kCyan, kBlue, std::to_string(app_.pkt.item_count));
    const int n = list_.count;
    const std::string nodes = std::to_string(n) + (n == 1 ? " Node" : " Nodes");
    // Right-aligned: "3 Nodes" has 7 characters, so it starts at 72 - 7 + 1 = 66 and ends in
    // column 72.
    PrintAt(app_, kItemRow, kEndCol - static_cast<int>(nodes.size()) + 1,
            kYellow, kBlue, nodes);
    PrintAt(app_, kTypeRow, kTypeCol, kWhite, kBlue,
            LeftIn("Type " + std::to_string(main_type) + "/" +
                       std::to_string(minor_type) + ": " + label,
                   kTypeWidth));
    // Goes over the end of the padded type text, so it must be printed after it; the two leading
    // blanks keep the name apart from a long label.
    if (!app_.pkt.net_name.empty()) {
      const std::string net = "  " + app_.pkt.net_name;
      PrintAt(app_, kTypeRow, kEndCol - static_cast<int>(net.size()) + 1,
              kYellow, kBlue, net);
    }
    DrawListPage(list_, kFirstRow, Painter());
    if (!NodeData(app_)) ShowNoData();
    ShowMessages();
  }

  void ShowNoData() {
    // sizeof counts the closing zero byte, hence the - 1. The text has 31 characters: (81 - 31) /
    // 2 + 4 = 29, clear of the node number in columns 6 to 13 of the same row.
    const int col = (81 - static_cast<int>(sizeof kNoData - 1)) / 2 + 4;
    PrintAt(app_, layout::kNoDataRow, col, kYellow, kBlue, kNoData);
  }

  void ShowMessages() {
    const std::string esc =
        app_.set.use_pull_down ? "ESC for menus" : "ESC to exit";
    Message(app_, 1, "Use cursor pad keys to view destination list");
    if (app_.start.lomem) {
      Message(app_, 2, esc);
    } else {
      Message(app_, 2,
              std::string(1, kMark) + " ENTER to view detail " + kMark + " " +
                  esc + " " + kMark);
    }
  }

  App& app_;
  // The item on display, which may differ from app.pkt.current while the view runs.
  int32_t item_;
  ScrollList list_;
};

}  // namespace

void ListDest(App& app, int32_t item) {
  // Item 0 stands for no choice yet: the first item is shown and also becomes the packet's current
  // one.
  if (item == 0) {
    item = 1;
    app.pkt.current = 1;
  }
  DestListScreen(app, item).Run();
}

// Draws one line from app.item.dests, so that record must already hold the item being listed. An
// index outside the list draws nothing.
void ListDestLine(App& app, int index, int count, int row, int cursor_row) {
  using namespace layout;
  const auto& dests = app.item.dests;
  if (index < 1 || index > count || index > static_cast<int>(dests.size())) {
    return;
  }
  const uint32_t node = dests[static_cast<size_t>(index - 1)];
  const bool cursor = row == cursor_row;
  int fore = ListFore(app, cursor);
  const int back = ListBack(app, cursor);
  // Holds fore by reference, so the colour change for the own node further down reaches the fields
  // printed after it. The blanks add 2 to each width: the node field at column 6 covers columns 6
  // to 13.
  auto field = [&](int col, const std::string& text) {
    PrintAt(app, row, col, fore, back, " " + text + " ");
  };
  if (!NodeData(app)) {
    field(kNodeCol, RightIn("@" + std::to_string(node), kNodeWidth));
    return;
  }
  const int at = FindNode(app, node);
  const bool own = node == app.pkt.host_node;
  // The packet's host node stands out in cyan, except under the cursor, where the cursor colour
  // wins.
  if (own && !cursor) fore = kCyan;
  // These texts stay when FindNode gives 0, so a destination missing from the node list still gets
  // a full line.
  std::string name = "<<< nonexistent >>>", next_hop = "---", hops = "---";
  if (at > 0) {
    const NodeEntry& e = app.nodes.entries[static_cast<size_t>(at)];
    name = NameText(e.name);
    // A hop count of 0, below 0 or above 9999 counts as no route to show: the name appears, but
    // next hop and hops keep their dashes.
    if (e.hops >= 1 && e.hops <= kMaxShownHops) {
      next_hop = "@" + std::to_string(e.next_hop);
      hops = std::to_string(e.hops);
    }
  }
  // Comes after the lookup so that it replaces whatever route the node list holds for the host
  // node itself.
  if (own) {
    next_hop = "[Here]";
    hops = "---";
  }
  field(kNodeCol, RightIn("@" + std::to_string(node), kNodeWidth));
  field(kNameCol, LeftIn(name, kNameWidth));
  field(kHopCol, RightIn(next_hop, kHopWidth));
  field(kHopsCol, RightIn(hops, kHopsWidth));
}

}  // namespace vx2
