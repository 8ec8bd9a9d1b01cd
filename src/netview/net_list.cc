#include "netview/net_list.h"

#include <array>
#include <cstdint>
#include <string>

#include "items/helpers.h"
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

// The screen "netlist": drawn at row 2, the header in row 3, the list from
// row 9 on every height, 14 lines on 25 rows, 32 on 43 and 39 on 50.
namespace layout {
constexpr int kScreenRow = 2;
constexpr int kScreenCol = 1;
constexpr int kHeaderRow = 3;
constexpr int kNetNameCol = 25;
constexpr int kCountEndCol = 72;
// The key hints under the header: what ESC does is added at column 46.
constexpr int kEscHintRow = 5, kEscHintCol = 46;
constexpr int kFirstRow = 9;
constexpr int kBarCol = 74;
constexpr int kLines25 = 14;
constexpr int kLines43 = 32;
constexpr int kLines50 = 39;
// The fields of a line: each is a blank, the field and a blank.
constexpr int kNodeCol = 6, kNodeWidth = 6;
constexpr int kNameCol = 15, kNameWidth = 40;
constexpr int kHopCol = 58, kHopWidth = 6;
constexpr int kHopsCol = 67, kHopsWidth = 5;

int Lines(const ScreenState& s) {
  return s.lines == 43 ? kLines43 : s.lines == 50 ? kLines50 : kLines25;
}
}  // namespace layout

constexpr int kYellow = 14, kCyan = 11, kBlue = 1;
constexpr char kEnter = '\r';
constexpr int kScanF1 = 59;
constexpr int kMaxShownHops = 9999;

// The name bytes up to the first zero byte, blanks removed at both ends.
std::string NameText(const std::array<char, 40>& name) {
  std::string s(name.data(), name.size());
  s = s.substr(0, s.find('\0'));
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The list's pull-down menus: 22 "netlist" and 23 "help".
constexpr int kFirstMenu = 22, kLastMenu = 23;

// The help topic "NL"; true when it painted the whole screen.
bool ShowNetListHelp(App& app) { return ExtHelp(app, "NL"); }

class NetListScreen {
 public:
  explicit NetListScreen(App& app) : app_(app) {
    list_.count = app.nodes.Count();
    list_.page = layout::Lines(app.scr);
    list_.Fit();
  }

  void Run() {
    DrawAll();
    ListViewParts view;
    view.top_row = layout::kFirstRow;
    view.paint = Painter();
    view.first_menu = kFirstMenu;
    view.last_menu = kLastMenu;
    view.before_key = [this] { DrawBar(); };
    view.on_key = [this](const std::string& key) { return OnKey(key); };
    RunListView(app_, list_, view);
  }

 private:
  ViewFlow OnKey(const std::string& key) {
    if (key.size() == 1 && key[0] == kEnter) {
      const int32_t index = list_.Current();
      ShowNode(app_, app_.nodes.entries[static_cast<size_t>(index)].node,
               app_.pkt.current, false, -index, list_.count > 1);
      // The node list may have been loaded anew.
      list_.count = app_.nodes.Count();
      if (list_.count == 0) return ViewFlow::kLeave;
      list_.Fit();
      app_.scr.main_on_display = false;
      ShowMain(app_);
      DrawAll();
      return ViewFlow::kStay;
    }
    if (key == "?" || IsExt(key, kScanF1)) {
      if (ShowNetListHelp(app_)) {
        ShowMain(app_);
        DrawAll();
      }
      return ViewFlow::kStay;
    }
    return ViewFlow::kUnknown;
  }

  ListLinePainter Painter() {
    return [this](int row, int32_t entry, bool cursor) {
      ListNetLine(app_, entry, list_.count, row, cursor ? row : 0);
    };
  }

  void DrawAll() {
    using namespace layout;
    ShowGUI(app_, kScreenRow, kScreenCol, "netlist" + app_.scr.suffix);
    // The list covers the browser screen: it is painted anew afterwards.
    app_.scr.main_on_display = false;
    ShowStat(app_);
    if (!app_.pkt.net_name.empty()) {
      PrintAt(app_, kHeaderRow, kNetNameCol, kYellow, kBlue,
              "- " + app_.pkt.net_name);
    }
    const int n = list_.count;
    const std::string count = std::to_string(n) + (n == 1 ? " Node" : " Nodes");
    PrintAt(app_, kHeaderRow, kCountEndCol - static_cast<int>(count.size()) + 1,
            kYellow, kBlue, count);
    PrintAt(app_, kEscHintRow, kEscHintCol, kCyan, kBlue,
            app_.set.use_pull_down ? "ESC Menus" : "ESC Exit");
    DrawListPage(list_, kFirstRow, Painter());
    DrawBar();
  }

  // The position bar, when there are more nodes than lines.
  void DrawBar() {
    if (list_.count <= list_.page) return;
    VertiBar(app_, layout::kBarCol, layout::kFirstRow,
             layout::kFirstRow + list_.page - 1, list_.count, list_.Current());
  }

  App& app_;
  ScrollList list_;
};

}  // namespace

void ListNet(App& app) {
  if (app.nodes.Count() < 1) {
    PopUp(app, "nonet");
    return;
  }
  NetListScreen(app).Run();
}

void ListNetLine(App& app, int index, int count, int row, int cursor_row) {
  using namespace layout;
  if (index < 1 || index > count || index > app.nodes.Count()) return;
  const NodeEntry& e = app.nodes.entries[static_cast<size_t>(index)];
  const bool cursor = row == cursor_row;
  const bool own = e.node == app.pkt.host_node;
  const int fore = cursor ? ListFore(app, true)
                   : own  ? kCyan
                          : ListFore(app, false);
  const int back = ListBack(app, cursor);
  const bool routed = e.hops >= 1 && e.hops <= kMaxShownHops;
  const std::string next_hop = own      ? "[Here]"
                               : routed ? "@" + std::to_string(e.next_hop)
                                        : "---";
  const std::string hops = !own && routed ? std::to_string(e.hops) : "---";
  auto field = [&](int col, const std::string& text) {
    PrintAt(app, row, col, fore, back, " " + text + " ");
  };
  field(kNodeCol, RightIn("@" + std::to_string(e.node), kNodeWidth));
  field(kNameCol, LeftIn(NameText(e.name), kNameWidth));
  field(kHopCol, RightIn(next_hop, kHopWidth));
  field(kHopsCol, RightIn(hops, kHopsWidth));
}

}  // namespace vx2
