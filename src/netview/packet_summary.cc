/*
 * Shows the packet's items as one row per type and lets the operator work on a whole type at a
 * time. PktSumm builds the rows and hands them to a SummaryScreen, which owns them while it runs.
 * RunListView then drives the list and calls back into the screen to paint lines, draw the
 * position bar and handle keys. The row under the cursor is shared with the mass operations, which
 * change its counts in place, so the list is painted again after them. A view that covered the
 * screen ends in a full repaint instead.
 */
#include "netview/packet_summary.h"

#include <string>
#include <utility>
#include <vector>

#include "extractview/extract.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "itemview/sub_viewer.h"
#include "netview/summary_layout.h"
#include "netview/summary_mass.h"
#include "ui/app.h"
#include "ui/help_viewer.h"
#include "ui/list_view.h"
#include "ui/questions.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace sl = summary_layout;

constexpr int kYellow = 14, kBlue = 1;
constexpr char kMark = static_cast<char>(254);

enum class Action {
  kHelp,
  kSub,
  kTag,
  kUntag,
  kTagOrUntag,
  kDelete,
  kRestore,
  kExtract
};

// The summary's own keys.
constexpr ViewKey<Action> kKeys[] = {
    {0, '?', Action::kHelp},       {59, 0, Action::kHelp},   // F1
    {22, 0, Action::kSub},                                   // Alt+U
    {0, 20, Action::kTag},                                   // Ctrl+T
    {0, 21, Action::kUntag},                                 // Ctrl+U
    {0, ' ', Action::kTagOrUntag}, {0, 4, Action::kDelete},  // Ctrl+D
    {0, 18, Action::kRestore},                               // Ctrl+R
    {0, 5, Action::kExtract},                                // Ctrl+E
};

// The pull-down menus: 28 "pktsummmain", 29 "pktsummproc" and 30 "help".
constexpr int kFirstMenu = 28, kLastMenu = 30;

// Strips blanks at both ends, no other white space. "  AB " has its first text at 2 and its last
// at 3, which gives two characters; a text of blanks alone has neither and leaves early with "".
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A count in a picture of `width` columns ("##,###"), right-justified.
std::string Picture(int32_t n, int width) {
  return RightIn(Format(std::to_string(n)), width);
}

class SummaryScreen {
 public:
  SummaryScreen(App& app, std::vector<SummaryRow> rows)
      : app_(app), rows_(std::move(rows)) {
    // Counted from the member, because the parameter was emptied by the move. Count and page are
    // both set before Fit is called.
    list_.count = static_cast<int32_t>(rows_.size());
    list_.page = sl::Lines(app.scr.lines);
    list_.Fit();
  }

  void Run() {
    DrawAll();
    ListViewParts view;
    view.top_row = sl::kFirstRow;
    view.paint = Painter();
    view.first_menu = kFirstMenu;
    view.last_menu = kLastMenu;
    // DrawAll leaves the bar out; it is drawn from this hook, so that it can follow the cursor.
    view.before_key = [this] { DrawBar(); };
    view.on_key = [this](const std::string& key) { return OnKey(key); };
    view.after_menus = [this] { ShowMessages(); };
    // The callbacks hold this object's address, so the view must not be kept beyond this call.
    RunListView(app_, list_, view);
  }

 private:
  ListLinePainter Painter() {
    // The cursor line passes its own row as the cursor row and so compares equal in PktSummLine.
    // The others pass 0, which no list row has.
    return [this](int row, int32_t entry, bool cursor) {
      PktSummLine(app_, rows_, entry, row, cursor ? row : 0);
    };
  }

  // The list counts from 1 and the vector from 0: entry 3 is rows_[2]. There must be at least one
  // row, which OnKey checks before it gets here. The reference lets a mass operation update the
  // counts that the list shows.
  SummaryRow& Current() {
    return rows_[static_cast<size_t>(list_.Current() - 1)];
  }

  ViewFlow OnKey(const std::string& key) {
    // With no rows even the help key is reported as unknown, since the actions below work on the
    // current row.
    const auto action = FindViewKey(kKeys, key);
    if (!action || rows_.empty()) return ViewFlow::kUnknown;
    switch (*action) {
      case Action::kHelp:
        if (ExtHelp(app_, "PKTSUM")) Repaint();
        break;
      case Action::kSub:
        ShowSubOfRow();
        break;
      case Action::kTag:
        Mass(SummaryMass::kTag);
        break;
      case Action::kUntag:
        Mass(SummaryMass::kUntag);
        break;
      case Action::kTagOrUntag:
        // A partly tagged type is completed first: 3 tagged of 5 tags the rest, and only 5 of 5
        // untags.
        Mass(Current().tagged < Current().count ? SummaryMass::kTag
                                                : SummaryMass::kUntag);
        break;
      case Action::kDelete:
        Mass(SummaryMass::kDelete);
        break;
      case Action::kRestore:
        Mass(SummaryMass::kRestore);
        break;
      case Action::kExtract:
        ExtractType();
        break;
    }
    return ViewFlow::kStay;
  }

  void Mass(SummaryMass op) {
    SummaryMassChange(app_, Current(), op);
    // The whole page is painted even if the operation was refused. Painting the cursor line also
    // refreshes the tagged and deleted counts in the footer.
    DrawListPage(list_, sl::kFirstRow, Painter());
    ShowMessages();
  }

  // Every e-mail or post of the row's type into one text file.
  void ExtractType() {
    const SummaryRow& r = Current();
    const uint32_t t = r.main_type;
    // The same five main types that Extractable in extract.cc accepts. A type allowed here alone
    // would ask all the questions and then write nothing.
    if (t != 2 && t != 3 && t != 5 && t != 7 && t != 26) {
      ErrorPause(app_, "This type cannot be extracted!");
    } else if (Ask(app_, "Perform mass-extract?", true)) {
      const int32_t n = Extract(
          app_, ExtractRequest::OfType(r.main_type, r.minor_type, r.subtype));
      // The count is also 0 when the operator backed out of a question, so the message then reads
      // "0 items extracted".
      Message(app_, 1, ExtractedText(n));
      Message(app_, 2, "Press any key...");
      Delay(app_, 15, true);
    }
    DrawListPage(list_, sl::kFirstRow, Painter());
    ShowMessages();
  }

  // The sub view of the row's sub, looked up with the row's first item as
  // the current item record (its main type chooses the rule).
  void ShowSubOfRow() {
    const SummaryRow& r = Current();
    if (!HasSubtype(r.main_type)) {
      ErrorPause(app_, "This item does not belong to a sub!");
      ShowMessages();
      return;
    }
    // If the item cannot be read, the sub view is left out, but the repaint still follows.
    if (GetItem(app_, r.first_item)) {
      int32_t no_item = 0;
      ShowSub(app_, Trim(r.subtype), no_item);
    }
    Repaint();
  }

  // The whole screen after a view that covered it.
  void Repaint() {
    // The order matters: the main screen and the status come first, because the summary is laid
    // over them from row 6.
    app_.scr.main_on_display = false;
    ShowMain(app_);
    ShowStat(app_);
    DrawAll();
  }

  void DrawAll() {
    ShowGUI(app_, sl::kScreenRow, sl::kScreenCol, "summary" + app_.scr.suffix);
    DrawHeader();
    DrawListPage(list_, sl::kFirstRow, Painter());
    ShowMessages();
  }

  void DrawHeader() {
    const int types = list_.count;
    const int32_t items = app_.pkt.item_count;
    PrintAt(app_, sl::kHeaderRow, sl::kFileCol, kYellow, kBlue, app_.pkt.file);
    // The singular is one letter shorter and starts one column further right, so both forms end in
    // the same column: 44 + 6 + 6 and 45 + 6 + 5 both stop before column 56.
    PrintAt(app_, sl::kHeaderRow, sl::kTypesCol + (types == 1 ? 1 : 0), kYellow,
            kBlue, Picture(types, 6) + (types == 1 ? " Type" : " Types"));
    PrintAt(app_, sl::kHeaderRow, sl::kItemsCol + (items == 1 ? 1 : 0), kYellow,
            kBlue, Picture(items, 10) + (items == 1 ? " Item" : " Items"));
  }

  // The position bar, when there are more rows than lines.
  void DrawBar() {
    if (list_.count <= list_.page) return;
    VertiBar(app_, sl::kBarCol, sl::kFirstRow, sl::kFirstRow + list_.page - 1,
             list_.count, list_.Current());
  }

  void ShowMessages() {
    Message(app_, 1, "Use cursor pad keys to view list");
    Message(app_, 2,
            std::string("F1 for help ") + kMark + " " +
                (app_.set.use_pull_down ? "ESC for menus" : "ESC to exit"));
  }

  App& app_;
  std::vector<SummaryRow> rows_;
  ScrollList list_;
};

}  // namespace

void PktSumm(App& app) {
  if (app.start.lomem) {
    PopUp(app, "lomemused");
    return;
  }
  std::vector<SummaryRow> rows;
  if (!MakeSummary(app, &rows)) {
    ErrorPause(app, "Unable to generate summary data!");
    return;
  }
  SummaryScreen(app, std::move(rows)).Run();
}

// Looks in the same table as OnKey, so a key added there is known here too. It does not consider
// whether the list has rows.
bool SummaryKnowsKey(const std::string& key) {
  return key == "\x1b" || IsListKey(key) || FindViewKey(kKeys, key).has_value();
}

}  // namespace vx2
