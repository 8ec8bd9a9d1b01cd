#include "netview/node_detail.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "netdata/node_database.h"
#include "platform/error_numbers.h"
#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The screens "sysdetailnew" and "sysdetailold": drawn at row 6; every
// value row counts from the title row R (7 on 25 rows, 16 on 43, 19 on 50).
namespace layout {
constexpr int kScreenRow = 6;
constexpr int kScreenCol = 1;
constexpr int kTitleRow25 = 7;  // MidRow gives 16 and 19
constexpr int kNetCol = 19, kNetWidth = 16;
constexpr int kTitleCol = 44, kTitleWidth = 26;
constexpr int kNodeRow = 1, kNodeCol = 23, kNodeWidth = 6;
constexpr int kGroupCol = 38, kGroupWidth = 3;
constexpr int kHopsCol = 50, kHopsWidth = 5;
constexpr int kNextHopCol = 64, kNextHopWidth = 6;
constexpr int kNameRow = 3, kNameCol = 22, kNameWidth = 40;
constexpr int kPhoneRow = 4, kPhoneCol = 22, kPhoneWidth = 12;
constexpr int kRegionRow = 5, kRegionCol = 22, kRegionWidth = 48;
constexpr int kSpeedRow = 7, kSpeedCol = 16, kSpeedWidth = 5;
constexpr int kFlagRow = 7;  // flag rows R+7..R+10
constexpr int kFlagCols[4] = {11, 27, 43, 59};
constexpr int kGroupCoordRow = 9, kAreaCoordRow = 10;
constexpr int kCoordCol = 17, kCoordWidth = 5;
}  // namespace layout

constexpr int kWhite = 15, kCyan = 11, kBlue = 1;
constexpr char kFlagSet = static_cast<char>(254);
constexpr char kBullet = static_cast<char>(254);  // between two hints
constexpr char kEsc = 27;
constexpr char kCtrlF = 6;
constexpr int kScanAltH = 35, kScanF1 = 59;
constexpr int kScanHome = 71, kScanLeft = 75, kScanRight = 77, kScanEnd = 79;
constexpr int kMaxShownHops = 9999;
// The longest line of a region file: a region name of the 48 columns shown
// (or a code), with room for colour codes and tabs. The rest of a longer
// line is passed over.
constexpr size_t kRegionLineMax = 255;
constexpr int kMaxReloads = 3;

// The flag bits by row (R+7..R+10) and column; 0 marks no flag there.
using FlagTable = uint16_t[4][4];
constexpr FlagTable kNewFlags = {{0, 16384, 128, 4},
                                 {2048, 512, 2, 32},
                                 {4096, 256, 16, 8},
                                 {8192, 64, 1, 0}};
constexpr FlagTable kOldFlags = {{0, 2048, 1, 1024},
                                 {512, 8192, 2, 32},
                                 {256, 4096, 4, 64},
                                 {16, 128, 8, 16384}};
// The group and area coordinator flags: column 11 of rows R+9 and R+10.
constexpr uint16_t GroupCoordBit(const FlagTable& t) { return t[2][0]; }
constexpr uint16_t AreaCoordBit(const FlagTable& t) { return t[3][0]; }

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// The region whose code line (a number line; `max_len` limits its length
// when above 0) equals `code` in a region file.
std::string LookUpRegion(App& app, const std::string& path,
                         const std::string& code, size_t max_len) {
  if (code.empty()) return "";
  const int16_t fn = FOpen(app, "I", path, 0, true);
  if (fn == 0) return "";
  OpenFile* f = FFile(app, fn);
  std::string region, line, found;
  while (f != nullptr && f->LineInput(&line, kRegionLineMax) == err::kNone) {
    const std::string text = Trim(NoTabs(NoColor(line)));
    const bool code_line =
        IsNum(text) && (max_len == 0 || text.size() <= max_len);
    if (!code_line) {
      region = text;
    } else if (text == code) {
      found = region;
      break;
    }
  }
  FClose(app, fn);
  return found;
}

// An area code that can name a file: the extension REGIONS.nnn, so at most
// three letters or digits (nothing that could lead elsewhere).
bool SafeExtension(const std::string& code) {
  if (code.empty() || code.size() > 3) return false;
  for (char c : code) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The view's pull-down menus: 18 "detaillist" and 19 "help".
constexpr int kFirstMenu = 18, kLastMenu = 19;

// The help topic "ND"; true when it painted the whole screen.
bool ShowNodeDetailHelp(App& app) { return ExtHelp(app, "ND"); }

class NodeView {
 public:
  NodeView(App& app, uint32_t node, int32_t item, bool item_title, int position,
           bool can_step)
      : app_(app),
        node_(node),
        item_(item),
        item_title_(item_title),
        position_(position),
        can_step_(can_step) {}

  void Run() {
    if (!Draw()) return;
    for (;;) {
      std::string key = GetKey(app_, kKeyWaitForceClock);
      if (key.size() == 1 && key[0] == kEsc) {
        key = ViewEscape(app_, kFirstMenu, kLastMenu);
        if (key.size() == 1 && key[0] == kEsc) return Leave();
        ShowMessages();  // in place of the menus' own lines
      }
      if (key.size() == 1 && key[0] == kCtrlF) {
        app_.set.use_new_flags = !app_.set.use_new_flags;
      } else if (key == "?" || IsExt(key, kScanF1)) {
        if (!ShowNodeDetailHelp(app_)) continue;
        app_.scr.main_on_display = false;
        ShowMain(app_);
      } else if (IsExt(key, kScanAltH)) {
        if (!known_ || hops_ < 1 || hops_ > kMaxShownHops) {
          LoTone(app_);
          continue;
        }
        ShowNode(app_, next_hop_, item_, item_title_, 0, false);
      } else if (key == "4" || IsExt(key, kScanLeft)) {
        if (!StepTo(Index() <= 1 ? Count() : Index() - 1)) return;
      } else if (key == "6" || IsExt(key, kScanRight)) {
        if (!StepTo(Index() >= Count() ? 1 : Index() + 1)) return;
      } else if (key == "7" || IsExt(key, kScanHome)) {
        if (!StepTo(1)) return;
      } else if (key == "1" || IsExt(key, kScanEnd)) {
        if (!StepTo(Count())) return;
      } else {
        if (!key.empty()) LoTone(app_);
        continue;
      }
      if (!Draw()) return;
    }
  }

 private:
  enum class Mode { kNodes, kDests, kItems };
  Mode mode() const {
    return position_ < 0   ? Mode::kNodes
           : position_ > 0 ? Mode::kDests
                           : Mode::kItems;
  }
  // The list stepped through: its size and where the view stands in it.
  int32_t Count() const {
    switch (mode()) {
      case Mode::kNodes:
        return app_.nodes.Count();
      case Mode::kDests:
        return static_cast<int32_t>(app_.item.dests.size());
      case Mode::kItems:
        break;
    }
    return app_.pkt.item_count;
  }
  int32_t Index() const {
    return mode() == Mode::kNodes   ? -position_
           : mode() == Mode::kDests ? position_
                                    : item_;
  }
  bool Stepping() const { return can_step_ && Count() > 1; }

  // Moves to entry n of the list stepped; false when the view closes (an
  // item that cannot be read).
  bool StepTo(int32_t n) {
    if (!Stepping()) {
      LoTone(app_);
      return true;
    }
    // The node list may have been loaded anew with fewer nodes.
    n = std::clamp(n, 1, Count());
    switch (mode()) {
      case Mode::kNodes:
        position_ = -n;
        node_ = app_.nodes.entries[static_cast<size_t>(n)].node;
        return true;
      case Mode::kDests:
        position_ = n;
        node_ = app_.item.dests[static_cast<size_t>(n - 1)];
        return true;
      case Mode::kItems:
        break;
    }
    if (!GetItem(app_, n)) return false;
    item_ = n;
    node_ = app_.item.from_node;
    return true;
  }

  void Leave() {
    const bool stepped = position_ != 0 || can_step_;
    if (app_.set.sticky_list && stepped && item_ >= 1 &&
        item_ <= app_.pkt.item_count) {
      app_.pkt.current = item_;
    }
  }

  int Row(int offset) const {
    return MidRow(app_.scr, layout::kTitleRow25) + offset;
  }
  void Put(int offset, int col, int width, int fore, const std::string& text,
           bool right = false) {
    PrintAt(app_, Row(offset), col, fore, kBlue,
            right ? RightIn(text, width) : LeftIn(text, width));
  }

  std::string Title() const {
    if (!item_title_) {
      int index = -position_;
      if (position_ == 0) index = FirstIndexOf(node_);
      return "Node " + std::to_string(index) + " of " +
             std::to_string(app_.nodes.Count());
    }
    if (position_ > 0) {
      return "#" + std::to_string(item_) + " [" + std::to_string(position_) +
             " of " + std::to_string(app_.item.dests.size()) + "]";
    }
    if (item_ == 0) return "";
    return "Item #" + std::to_string(item_) + " of " +
           std::to_string(app_.pkt.item_count);
  }

  // The first index with this node number; the last index when none has.
  int FirstIndexOf(uint32_t node) const {
    int i = FindNode(app_, node);
    if (i == 0) return app_.nodes.Count();
    while (i > 1 && app_.nodes.entries[static_cast<size_t>(i - 1)].node == node)
      --i;
    return i;
  }

  // Fetches the record (anew for every paint) and paints the view; false
  // when the fetch failed and the view is abandoned.
  bool Draw() {
    NodeRecord rec;
    int index = 0;
    // A file that changes under every reload gets a few tries, not a hang.
    for (int tries = 0;; ++tries) {
      index = FindNode(app_, node_);
      if (index == 0) break;
      bool reloaded = false;
      if (ReadNodeRecord(app_, index, &rec, &reloaded)) break;
      // Not reloaded: the fetch showed its error.
      if (!reloaded || tries == kMaxReloads) return false;
      // The list was loaded anew: look the node up again.
    }
    known_ = index > 0;
    hops_ = known_ ? rec.hops : 0;
    next_hop_ = rec.next_hop;
    Paint(rec);
    ShowMessages();
    return true;
  }

  void Paint(const NodeRecord& rec) {
    using namespace layout;
    const bool new_flags = app_.set.use_new_flags;
    ShowGUI(app_, kScreenRow, kScreenCol,
            (new_flags ? "sysdetailnew" : "sysdetailold") + app_.scr.suffix);
    Put(0, kNetCol, kNetWidth, kWhite, app_.pkt.net_name);
    Put(0, kTitleCol, kTitleWidth, kWhite, Title(), true);
    Put(kNodeRow, kNodeCol, kNodeWidth, kWhite, "@" + std::to_string(node_));
    if (!known_) {
      Put(kNodeRow, kGroupCol, kGroupWidth, kWhite, "");
      Put(kNodeRow, kHopsCol, kHopsWidth, kWhite, "");
      Put(kNodeRow, kNextHopCol, kNextHopWidth, kWhite, "");
      Put(kNameRow, kNameCol, kNameWidth, kWhite, "<<< nonexistent >>>");
      Put(kPhoneRow, kPhoneCol, kPhoneWidth, kWhite, "");
      Put(kRegionRow, kRegionCol, kRegionWidth, kWhite, "");
      Put(kSpeedRow, kSpeedCol, kSpeedWidth, kWhite, "");
      PaintFlags(0, new_flags ? kNewFlags : kOldFlags);
      Put(kGroupCoordRow, kCoordCol, kCoordWidth, kWhite, "");
      Put(kAreaCoordRow, kCoordCol, kCoordWidth, kWhite, "");
      return;
    }
    const bool own = node_ == app_.pkt.host_node;
    const std::string phone = rec.Phone();
    Put(kNodeRow, kGroupCol, kGroupWidth, kWhite, std::to_string(rec.group));
    const bool hops_shown = rec.hops >= 0 && rec.hops <= kMaxShownHops;
    Put(kNodeRow, kHopsCol, kHopsWidth, kWhite,
        own          ? ""
        : hops_shown ? std::to_string(rec.hops)
                     : "---");
    if (own) {
      Put(kNodeRow, kNextHopCol, kNextHopWidth, kCyan, "[Here]");
    } else {
      Put(kNodeRow, kNextHopCol, kNextHopWidth, kWhite,
          rec.next_hop < kNoRoute1 ? "@" + std::to_string(rec.next_hop)
                                   : "---");
    }
    Put(kNameRow, kNameCol, kNameWidth, own ? kCyan : kWhite, rec.Name());
    Put(kPhoneRow, kPhoneCol, kPhoneWidth, kWhite, phone);
    Put(kRegionRow, kRegionCol, kRegionWidth, kWhite, NodeRegion(app_, phone));
    Put(kSpeedRow, kSpeedCol, kSpeedWidth, kWhite, std::to_string(rec.speed));
    const FlagTable& table = new_flags ? kNewFlags : kOldFlags;
    PaintFlags(rec.flags, table);
    Put(kGroupCoordRow, kCoordCol, kCoordWidth, kWhite,
        (rec.flags & GroupCoordBit(table))
            ? "(" + std::to_string(rec.group) + ")"
            : "");
    Put(kAreaCoordRow, kCoordCol, kCoordWidth, kWhite,
        (rec.flags & AreaCoordBit(table))
            ? "(" + phone.substr(0, phone.find('-')) + ")"
            : "");
  }

  void PaintFlags(uint16_t flags, const FlagTable& table) {
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        const uint16_t bit = table[r][c];
        if (bit == 0) continue;
        PrintAt(app_, Row(layout::kFlagRow + r), layout::kFlagCols[c], kCyan,
                kBlue, std::string(1, (flags & bit) ? kFlagSet : ' '));
      }
    }
  }

  void ShowMessages() {
    const std::string esc =
        app_.set.use_pull_down ? "ESC for menus" : "ESC to exit";
    const std::string flags_line = "CTRL+F to toggle old/new [HOPR37] flags";
    const bool next_hop_hint =
        known_ && hops_ >= 2 && hops_ <= 9998 &&
        (mode() != Mode::kNodes || app_.nodes.Count() > 1);
    const std::string hint = next_hop_hint
                                 ? "Press ALT+H for next hop data, or " + esc
                                 : flags_line + " " + kBullet + " " + esc;
    if (Stepping()) {
      Message(app_, 1,
              std::string("Use LEFT/RIGHT arrows to view ") +
                  (mode() == Mode::kItems ? "origin of previous/next item"
                                          : "previous/next node"));
      Message(app_, 2, hint);
    } else {
      Message(app_, 1, hint);
      Message(app_, 2,
              next_hop_hint && mode() != Mode::kNodes ? flags_line : "");
    }
  }

  App& app_;
  uint32_t node_;
  int32_t item_;
  bool item_title_;
  int position_;
  bool can_step_;
  // The node as last fetched.
  bool known_ = false;
  int hops_ = 0;
  uint32_t next_hop_ = 0;
};

}  // namespace

std::string FindRegion(App& app, const std::string& area_code) {
  return LookUpRegion(app, app.host.data_dir + "REGIONS.DAT", area_code, 0);
}

std::string FindExtRegion(App& app, const std::string& area_code,
                          const std::string& exchange) {
  if (!SafeExtension(area_code)) return "";
  return LookUpRegion(app, app.host.data_dir + "REGIONS/REGIONS." + area_code,
                      exchange, 3);
}

std::string NodeRegion(App& app, const std::string& phone) {
  std::string region;
  if (app.set.use_ext_regions) {
    const size_t d1 = phone.find('-');
    const size_t d2 =
        d1 == std::string::npos ? std::string::npos : phone.find('-', d1 + 1);
    if (d2 != std::string::npos && d1 > 0 && d2 > d1 + 1) {
      region = FindExtRegion(app, phone.substr(0, d1),
                             phone.substr(d1 + 1, d2 - d1 - 1));
    }
  }
  if (region.empty()) region = FindRegion(app, phone.substr(0, 3));
  return region.empty() ? "[Unknown Region]" : region;
}

void ShowNode(App& app, uint32_t node, int32_t item, bool item_title,
              int position, bool can_step) {
  const NodeList& list = app.nodes;
  if (!list.Loaded() || node < list.entries[1].node ||
      node > list.entries.back().node) {
    return;
  }
  NodeView(app, node, item, item_title, position, can_step).Run();
}

}  // namespace vx2
