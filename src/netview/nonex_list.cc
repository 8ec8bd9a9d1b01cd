#include "netview/nonex_list.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "items/helpers.h"
#include "items/item_access.h"
#include "itemview/header_panel.h"
#include "netdata/node_database.h"
#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/list_view.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"
#include "ui/status_display.h"
#include "ui/tones.h"
#include "ui/walk_poll.h"

namespace vx2 {
namespace {

// The screen "nonexlist": drawn at row 6, the list from row 11 on every
// height, 7 lines on 25 rows, 25 on 43 and 32 on 50.
namespace layout {
constexpr int kScreenRow = 6;
constexpr int kScreenCol = 1;
constexpr int kFirstRow = 11;
constexpr int kBarCol = 66;  // character 179, or the position bar
constexpr int kLines25 = 7;
constexpr int kLines43 = 25;
constexpr int kLines50 = 32;
// The fields of a line: each is a blank, the field and a blank.
constexpr int kNodeCol = 14, kNodeWidth = 6;
constexpr int kCountCol = 23, kCountWidth = 8;
constexpr int kOldestCol = 34, kOldestWidth = 8;
constexpr int kNewestCol = 45, kNewestWidth = 8;
constexpr int kCutoffCol = 56, kCutoffWidth = 8;

int Lines(const ScreenState& s) {
  return s.lines == 43 ? kLines43 : s.lines == 50 ? kLines50 : kLines25;
}
}  // namespace layout

constexpr uint8_t kDropMark = 255;
constexpr int kMaxAgeDays = 999;
constexpr int kMaxCutoff = 999;
constexpr int kMaxEntries = 32767;  // the count is a 16-bit value

constexpr char kEnter = '\r';
constexpr int kScanAltD = 32;
constexpr int kScanAltC = 46;
constexpr int kScanF1 = 59;
constexpr int kFrameFore = 14;
constexpr int kFrameBack = 1;
constexpr char kFrameChar = static_cast<char>(179);
constexpr char kMarkChar = static_cast<char>(254);

// Age in days as the list shows it: whole days, the fraction dropped,
// within 0..999.
uint16_t AgeDays(int32_t hours) {
  return static_cast<uint16_t>(std::clamp<int32_t>(hours / 24, 0, kMaxAgeDays));
}

// "1 Day", "7 Days".
std::string Days(int n) {
  return std::to_string(n) + (n == 1 ? " Day" : " Days");
}

// Right-aligned in a field of `width`; a longer text keeps its first
// characters.
std::string RightAligned(const std::string& text, int width) {
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

// A blank, the field and a blank.
void Field(App& app, int row, int col, int width, int fore, int back,
           const std::string& text) {
  PrintAt(app, row, col, fore, back, " " + RightAligned(text, width) + " ");
}

// The help topic "NONEX"; true when it painted the whole screen.
bool ShowNonExHelp(App& app) { return ExtHelp(app, "NONEX"); }

// The pull-down menus of this screen: 26 "nonexmain" and 27 "help".
constexpr int kFirstMenu = 26, kLastMenu = 27;

class NonExScreen {
 public:
  explicit NonExScreen(App& app) : app_(app) {
    list_.count = static_cast<int32_t>(app.nonex.size());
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
    view.on_leave = [this] {
      if (Leave()) {
        Close();
        return ViewFlow::kLeave;
      }
      ShowMessages();
      return ViewFlow::kStay;
    };
    // The menus' choice is handled with the list's own lines in place.
    view.after_menus = [this] { ShowMessages(); };
    RunListView(app_, list_, view);
  }

 private:
  ViewFlow OnKey(const std::string& key) {
    if (key.size() == 1 && key[0] == kEnter) {
      EditCutoff();
    } else if (key == " ") {
      NonExEntry& e = Current();
      e.mark = e.mark == kDropMark ? 0 : kDropMark;
      DrawCurrent();
    } else if (IsExt(key, kScanAltD)) {
      if (AskSure("delete this node?")) {
        app_.nonex.erase(app_.nonex.begin() + (list_.Current() - 1));
        if (app_.nonex.empty()) {
          Close();
          return ViewFlow::kLeave;
        }
        list_.count = static_cast<int32_t>(app_.nonex.size());
        list_.Fit();
        DrawList();
      }
      ShowMessages();
    } else if (IsExt(key, kScanAltC)) {
      if (AskSure("clear the list?")) {
        app_.nonex.clear();
        Close();
        return ViewFlow::kLeave;
      }
      ShowMessages();
    } else if (key == "?" || IsExt(key, kScanF1)) {
      if (ShowNonExHelp(app_)) DrawAll();
    } else {
      return ViewFlow::kUnknown;
    }
    return ViewFlow::kStay;
  }

  NonExEntry& Current() {
    return app_.nonex[static_cast<size_t>(list_.Current() - 1)];
  }

  ListLinePainter Painter() {
    return [this](int row, int32_t entry, bool cursor) {
      NonExLine(app_, entry, list_.count, row, cursor ? row : 0);
    };
  }

  void DrawAll() {
    ShowGUI(app_, layout::kScreenRow, layout::kScreenCol,
            "nonexlist" + app_.scr.suffix);
    DrawList();
    ShowMessages();
  }

  void DrawList() {
    DrawListPage(list_, layout::kFirstRow, Painter());
    for (int r = 0; r < list_.page; ++r) {
      PrintAt(app_, layout::kFirstRow + r, layout::kBarCol, kFrameFore,
              kFrameBack, std::string(1, kFrameChar));
    }
    DrawBar();
  }

  // The position bar, when there are more entries than lines.
  void DrawBar() {
    if (list_.count <= list_.page) return;
    VertiBar(app_, layout::kBarCol, layout::kFirstRow,
             layout::kFirstRow + list_.page - 1, list_.count, list_.Current());
  }

  void DrawCurrent() {
    const int row = layout::kFirstRow + list_.row - 1;
    NonExLine(app_, list_.Current(), list_.count, row, row);
  }

  void ShowMessages() {
    Message(app_, 1, "Use cursor pad keys to select node");
    Message(app_, 2,
            std::string("Press ENTER to edit cutoff age ") + kMarkChar + " " +
                (app_.set.use_pull_down ? "ESC for menus" : "ESC to exit"));
  }

  // A question: it stands on line 1 only when it is asked (SAFETY on).
  bool Ask(const std::string& question, bool def) {
    Message(app_, 2, "");
    if (app_.set.safety) Message(app_, 1, question);
    return YesOrNo(app_, true, def);
  }
  bool AskSure(const std::string& what) {
    return Ask("Are you sure you want to " + what, true);
  }

  void EditCutoff() {
    NonExEntry& e = Current();
    Message(app_, 2, "");
    Message(app_, 1, "Enter cutoff age [range 0-999 days]: ");
    const std::string answer =
        Build(app_, 0, 0, 3, "0123456789", std::to_string(e.cutoff), true);
    if (!answer.empty() && answer.size() <= 3 &&
        std::all_of(answer.begin(), answer.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      const int value = std::stoi(answer);
      if (value <= kMaxCutoff) {
        e.cutoff = static_cast<uint16_t>(value);
        e.mark = 0;
      }
    }
    DrawCurrent();
    ShowMessages();
  }

  // ESC: keep the list, or throw it away, or stay.
  bool Leave() {
    if (Ask("Proceed using these settings?", true)) return true;
    if (Ask("Discard these settings?", false)) {
      app_.nonex.clear();
      return true;
    }
    return false;
  }

  // The item display comes back where the list was.
  void Close() {
    ShowGUI(app_, layout::kScreenRow, layout::kScreenCol,
            "itemheader" + app_.scr.suffix);
    ShowItem(app_, app_.pkt.current, true);
  }

  App& app_;
  ScrollList list_;
};

}  // namespace

int CountNonEx(App& app) {
  app.nonex.clear();
  if (!app.nodes.Loaded() || app.start.lomem || !app.set.drop_bad_node) {
    return 0;
  }
  // Per node number: whether the node list holds it (looked up once), and
  // its entry in the list.
  enum : uint8_t { kNotLookedUp, kInNodeList, kMissing };
  std::vector<uint8_t> known(size_t{65536}, kNotLookedUp);
  std::vector<int32_t> entry_of(size_t{65536}, -1);
  const int32_t keep_current = app.pkt.current;
  // The ages against one reading of the clock: the count takes a moment.
  const int64_t now = Stamp(app);
  WalkPoll poll(app);  // keeps the clock and the break key alive
  for (int32_t n = 1; n <= app.pkt.item_count; ++n) {
    poll.Next();
    if (!GetItem(app, n)) {
      app.nonex.clear();
      return 0;
    }
    const uint16_t age = AgeDays(AgeHours(now, app.item.header.stamp));
    for (uint16_t node : app.item.dests) {
      // 0 names no node: the destination of a blanked item.
      if (node == 0) continue;
      uint8_t& k = known[node];
      if (k == kNotLookedUp)
        k = FindNode(app, node) > 0 ? kInNodeList : kMissing;
      if (k == kInNodeList) continue;
      int32_t& at = entry_of[node];
      if (at >= 0) {
        NonExEntry& e = app.nonex[static_cast<size_t>(at)];
        ++e.count;
        e.oldest = std::max(e.oldest, age);
        e.newest = std::min(e.newest, age);
      } else if (app.nonex.size() < kMaxEntries) {
        NonExEntry e;
        e.node = node;
        e.count = 1;
        e.oldest = e.newest = age;
        e.cutoff = 0;
        e.mark = kDropMark;
        at = static_cast<int32_t>(app.nonex.size());
        app.nonex.push_back(e);
      }
    }
  }
  // The current item record describes the current item again.
  if (keep_current >= 1 && keep_current <= app.pkt.item_count) {
    GetItem(app, keep_current);
  }
  return static_cast<int>(app.nonex.size());
}

void EditNonEx(App& app) {
  if (app.nonex.empty()) return;
  NonExScreen(app).Run();
}

void NonExLine(App& app, int index, int count, int row, int cursor_row) {
  using namespace layout;
  const bool cursor = row == cursor_row;
  const int fore = ListFore(app, cursor);
  const int back = ListBack(app, cursor);
  if (index < 1 || index > count ||
      index > static_cast<int>(app.nonex.size())) {
    PrintAt(app, row, kNodeCol, fore, back, std::string(kNodeWidth + 2, ' '));
    for (int col : {kCountCol, kOldestCol, kNewestCol, kCutoffCol}) {
      PrintAt(app, row, col, fore, back, std::string(kCountWidth + 2, ' '));
    }
    return;
  }
  const NonExEntry& e = app.nonex[static_cast<size_t>(index - 1)];
  Field(app, row, kNodeCol, kNodeWidth, fore, back,
        "@" + std::to_string(e.node));
  Field(app, row, kCountCol, kCountWidth, fore, back, std::to_string(e.count));
  Field(app, row, kOldestCol, kOldestWidth, fore, back, Days(e.oldest));
  Field(app, row, kNewestCol, kNewestWidth, fore, back, Days(e.newest));
  Field(app, row, kCutoffCol, kCutoffWidth, fore, back,
        e.mark == kDropMark ? std::string("-DelAll-") : Days(e.cutoff));
}

}  // namespace vx2
