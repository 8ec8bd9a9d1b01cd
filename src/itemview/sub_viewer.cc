#include "itemview/sub_viewer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "netdata/node_database.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/keyboard.h"
#include "ui/pull_down.h"
#include "ui/questions.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// Columns of a subscription line (from 1, after clean-up).
constexpr size_t kHostCol = 9, kHostWidth = 5;
constexpr size_t kFlagsCol = 15, kFlagsWidth = 5;
constexpr size_t kDescCol = 21;
constexpr size_t kDescWidth = 67;
// The longest line of a subscription list: the columns above, a
// description of 67 characters with its "~" number, and room for colour
// codes and tabs. The rest of a longer line is passed over.
constexpr size_t kSubsLineMax = 255;

// The panel, drawn at row 6; rows of 25 lines, moved with MidRow.
constexpr int kPanelRow = 6;
constexpr int kItemRow = 10, kItemCol = 16, kItemWidth = 26;
constexpr int kSubtypeCol = 53, kSubtypeWidth = 7;
constexpr int kHostShownCol = 68, kHostShownWidth = 6;
constexpr int kFlagRow = 12;
constexpr int kDescRow = 14, kDescShownCol = 7;
struct FlagMark {
  char letter;
  int col;
};
constexpr FlagMark kFlagMarks[] = {
    {'G', 16}, {'R', 28}, {'T', 42}, {'A', 54}, {'N', 65}};
constexpr int kWhite = 15, kLightCyan = 11, kBlue = 1;

// Menus 24 "submain" and 25 "help".
constexpr int kFirstMenu = 24, kLastMenu = 25;
constexpr int kScanAltH = 35, kScanAltN = 49, kScanF1 = 59;
constexpr char kEsc = 27;

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Upper(std::string s) {
  for (char& c : s) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

// Columns from..from+width-1 of a line ("" past its end).
std::string Columns(const std::string& line, size_t from, size_t width) {
  if (line.size() < from) return "";
  return line.substr(from - 1, width);
}

std::string RightAligned(const std::string& text, size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

// Whether an entry belongs to the current item: posts to any sub with a
// host, add and drop requests only to the sub hosted where they go, the
// answers only to the sub hosted where they come from.
bool Accepted(const App& app, uint32_t host) {
  if (host == 0) return false;
  switch (app.item.main_type) {
    case 3:
    case 26:
      return true;
    case 5:
    case 16:
    case 17:
      return host == app.item.to_node;
    case 18:
    case 19:
      return host == app.item.from_node;
    default:
      return false;
  }
}

// The subscription lists of the packet's directory in byte order of their
// names.
std::vector<std::string> SubsFiles(App& app) {
  std::vector<std::string> names = app.sys.fs.List(app.pkt.dir, "SUBS.*");
  std::sort(names.begin(), names.end());
  return names;
}

// The first accepted entry for the subtype; false when there is none.
bool FindSub(App& app, const std::vector<std::string>& files,
             const std::string& subtype, SubEntry* found) {
  // An empty subtype would begin every line: it names no sub.
  if (subtype.empty()) return false;
  for (const std::string& name : files) {
    const int16_t fn = FOpen(app, "I", app.pkt.dir + name, 0, true);
    if (fn == 0) continue;  // a list that cannot be read is passed over
    OpenFile* f = FFile(app, fn);
    std::string line;
    bool accepted = false;
    while (f != nullptr && f->LineInput(&line, kSubsLineMax) == err::kNone) {
      const std::string text = Trim(NoTabs(NoColor(line)));
      if (Upper(text.substr(0, subtype.size())) != subtype) continue;
      SubEntry entry;
      if (!ParseSubLine(text, &entry) || !Accepted(app, entry.host)) continue;
      *found = entry;
      accepted = true;
      break;
    }
    FClose(app, fn);
    if (accepted) return true;
  }
  return false;
}

bool NodesUsable(const App& app) {
  return app.nodes.Loaded() && !app.start.lomem;
}

class SubView {
 public:
  SubView(App& app, const std::string& subtype, const SubEntry& entry,
          int32_t item)
      : app_(app), subtype_(subtype), entry_(entry), item_(item) {}

  void Run() {
    Draw();
    for (;;) {
      std::string key = GetKey(app_);
      if (key.size() == 1 && key[0] == kEsc) {
        key = ViewEscape(app_, kFirstMenu, kLastMenu);
        if (key.size() == 1 && key[0] == kEsc) return;
        Draw();  // the panel's message lines in place of the menus' own
      }
      if (IsExt(key, kScanAltN)) {
        if (NodeDataOrPopUp(app_)) {
          ListNet(app_);
          Repaint();
        }
        Draw();
      } else if (IsExt(key, kScanAltH)) {
        if (NodeDataOrPopUp(app_))
          ShowNode(app_, entry_.host, item_, true, 0, false);
        Draw();
      } else if (key == "?" || IsExt(key, kScanF1)) {
        if (ExtHelp(app_, "SI")) {
          Repaint();
          Draw();
        }
      } else {
        LoTone(app_);
      }
    }
  }

 private:
  void Repaint() {
    app_.scr.main_on_display = false;
    ShowMain(app_);
  }

  void Draw() {
    const ScreenState& s = app_.scr;
    ShowGUI(app_, kPanelRow, 1, "subdata" + s.suffix);
    const int item_row = MidRow(s, kItemRow);
    if (item_ != 0) {
      PrintAt(app_, item_row, kItemCol, kWhite, kBlue,
              RightAligned("Item #" + std::to_string(item_) + " of " +
                               std::to_string(app_.pkt.item_count),
                           kItemWidth));
    }
    PrintAt(app_, item_row, kSubtypeCol, kLightCyan, kBlue,
            RightAligned(subtype_, kSubtypeWidth));
    const std::string host = entry_.host == app_.pkt.host_node
                                 ? "[Here]"
                                 : "@" + std::to_string(entry_.host);
    PrintAt(app_, item_row, kHostShownCol, kLightCyan, kBlue,
            RightAligned(host, kHostShownWidth));
    for (const FlagMark& m : kFlagMarks) {
      const bool set = entry_.flags.find(m.letter) != std::string::npos;
      PrintAt(app_, MidRow(s, kFlagRow), m.col, kLightCyan, kBlue,
              set ? "\xFE" : " ");
    }
    PrintAt(app_, MidRow(s, kDescRow), kDescShownCol, kWhite, kBlue,
            entry_.description);
    const std::string leave =
        app_.set.use_pull_down ? "ESC for menus" : "ESC to exit";
    if (NodesUsable(app_)) {
      Message(app_, 1, "Press ALT+H to view host node data");
      Message(app_, 2, leave);
    } else {
      Message(app_, 1, leave);
      Message(app_, 2, "");
    }
  }

  App& app_;
  std::string subtype_;
  SubEntry entry_;
  int32_t item_;
};

}  // namespace

bool ParseSubLine(const std::string& raw, SubEntry* entry) {
  const std::string line = Trim(NoTabs(NoColor(raw)));
  const std::string host = Trim(Columns(line, kHostCol, kHostWidth));
  if (!IsNum(host)) return false;
  SubEntry e;
  e.subtype = line.substr(0, line.find(' '));
  e.host = static_cast<uint32_t>(std::strtoul(host.c_str(), nullptr, 10));
  e.flags = Columns(line, kFlagsCol, kFlagsWidth);
  std::string desc = Columns(line, kDescCol, std::string::npos);
  // A "~" + number ending is a count of the list's own, not text.
  if (const size_t tilde = desc.find('~');
      tilde != std::string::npos && IsNum(desc.substr(tilde + 1))) {
    desc.resize(tilde);
  }
  e.description = Trim(desc).substr(0, kDescWidth);
  *entry = e;
  return true;
}

void ShowSub(App& app, const std::string& subtype_in, int32_t& item) {
  const std::string subtype = Upper(subtype_in);
  Message(app, 1, "Searching for SUBS.* files");
  Message(app, 2, "");
  const std::vector<std::string> files = SubsFiles(app);
  if (files.empty()) {
    ErrorPause(app, "Unable to locate any SUBS.* files!");
    return;
  }
  Message(app, 1, "Searching for data - subtype " + subtype);
  Message(app, 2, "");
  SubEntry entry;
  if (!FindSub(app, files, subtype, &entry)) {
    ErrorPause(app, "No data found for subtype " + subtype + "!");
    return;
  }
  SubView(app, subtype, entry, item).Run();
}

}  // namespace vx2
