/*
 * Shows the help on up to three levels, filled from resource blocks: a list of topics, the
 * commands of one topic, and a scrolling text. MainHelp runs MainHelpScreen, whose Enter key goes
 * through TopicList either to a TopicScreen or straight to ExtHelp and its TextScreen. Each screen
 * loops on keys until Esc and returns to its caller, which must then draw itself again. The block
 * readers take their fields strictly in stored order, so a read left out would shift all that
 * follow.
 */
#include "ui/help_viewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/resource_block.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {

namespace {

// Screen places, for 25 lines; the lists grow on taller screens.
namespace layout {
constexpr int kListScreenRow = 6;  // "helpmain", "helptopic"
constexpr int kMainFirstRow = 10;
constexpr int kMainNameCol = 5;
constexpr int kMainBarCol = 4;
constexpr int kTopicTitleRow = 7;
constexpr int kTopicFirstRow = 9;
constexpr int kTopicNameCol = 18;
constexpr int kTopicKeyCol = 51;
constexpr int kTopicBarCol = 63;
constexpr int kTextTitleRow = 2;  // "helptext" at row 1
constexpr int kTextTitleCol = 18;
constexpr int kTextFirstRow = 5;
constexpr int kTextCol = 3;
constexpr int kTextBarCol = 80;

// Line counts other than 43 and 50 get the page for 25 lines: rows 10 to 16 here, rows 9 to 17 for
// the topic list.
int MainRows(int lines) { return lines == 43 ? 25 : lines == 50 ? 32 : 7; }
int TopicRows(int lines) { return lines == 43 ? 27 : lines == 50 ? 34 : 9; }
}  // namespace layout

constexpr size_t kTopicNameSize = 24;
constexpr size_t kTitleShown = 53;
constexpr size_t kLineSize = 76;
// Command record of "help_topic_" blocks.
constexpr size_t kCommandSize = 120;
// Offsets into the record, with the field widths behind them; they join without gaps, and 51 + 69
// ends at the record size of 120.
constexpr size_t kCommandName = 0;   // 30
constexpr size_t kCommandKey = 30;   // 10
constexpr size_t kCommandCode = 40;  // 11
constexpr size_t kCommandText = 51;  // 69

constexpr char kEsc = 27;
constexpr char kEnter = 13;

struct Command {
  std::string name;  // 30
  std::string key;   // 10
  std::string code;  // trailing blanks removed
  std::string text;  // trailing blanks removed
};

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}
std::string Fit(std::string s, size_t n) {
  // Cuts as well as pads, so a printed line has a fixed width and covers whatever stood in its
  // place.
  s.resize(n, ' ');
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

int KeyMode(const App& app) {
  return app.set.clock ? kKeyWaitForceClock : kKeyWait;
}

bool Is(const std::string& key, char c) {
  return key.size() == 1 && key[0] == c;
}

// The list positions of the main help and what they open.
const char* TextOfPosition(int p) {
  // The numbers follow the order of the names in the "help_index" block, so reordering that block
  // means changing both switches. Null sends TopicList on to TopicOfPosition.
  switch (p) {
    case 1:
      return "keysum";
    case 10:
      return "about";
    case 11:
      return "comopt";
    case 13:
      return "types";
    default:
      return nullptr;
  }
}
const char* TopicOfPosition(int p) {
  // Positions 1 to 14 are split between this switch and the one above without overlap. For a
  // number in neither, TopicList returns without opening a screen.
  switch (p) {
    case 2:
      return "selpack";
    case 3:
      return "selitem";
    case 4:
      return "view";
    case 5:
      return "tagmenu";
    case 6:
      return "search";
    case 7:
      return "delete";
    case 8:
      return "restore";
    case 9:
      return "extract";
    case 12:
      return "config";
    case 14:
      return "exit";
    default:
      return nullptr;
  }
}

// The framed message for a help code without a text, as a pop-up payload.
std::string NotFoundPopUp(const std::string& key) {
  std::string msg =
      "Error: '" + Upper(key) + "' not found in " + "VEXA2GUI.BIN" + "!";
  msg.resize(std::min<size_t>(msg.size(), 72));  // the box fits 80 columns
  const size_t m = msg.size();
  const std::string clear(2, '\xFF');
  std::string cells;
  cells += "|pb\xDB" + std::string(m + 4, '\xDF') + "\xDB" + clear;
  cells += "\xDB  |ob" + msg + "|pb  \xDB|pa  ";
  cells += "|pb\xDB" + std::string(m + 4, '\xDC') + "\xDB|pa  ";
  cells += clear + std::string(m + 6, ' ');
  // The payload is a zero byte, the width, the height and the cells. Leaving out the
  // three-character marks such as "|pb", the four rows are m + 8 cells wide each; the message row
  // is 3 + m + 3 + 2. With m at most 72 the width stays within 80.
  return std::string(1, '\0') + static_cast<char>(m + 8) + '\x04' + cells;
}

void DrawListScreen(App& app, const char* screen) {
  ShowGUI(app, layout::kListScreenRow, 1, screen + app.scr.suffix);
}

// Needs at least one name, because Enter reads the entry under the cursor without a check;
// MainHelp returns early on an empty list. Entries count from 1, so names_ is indexed one lower.
class MainHelpScreen {
 public:
  MainHelpScreen(App& app, std::vector<std::string> names)
      : app_(app), names_(std::move(names)) {
    list_.count = static_cast<int32_t>(names_.size());
    list_.page = layout::MainRows(app.scr.lines);
    list_.Fit();
  }

  void Run() {
    DrawAll();
    for (;;) {
      // Drawn before each wait for a key, so the bar follows the move made by the key before. A
      // list that fits on its page gets no bar.
      if (list_.count > list_.page) {
        VertiBar(app_, layout::kMainBarCol, layout::kMainFirstRow,
                 layout::kMainFirstRow + list_.page - 1, list_.count,
                 list_.Current());
      }
      const std::string key = GetKey(app_, KeyMode(app_));
      if (Is(key, kEsc)) return;
      if (Is(key, kEnter)) {
        const int p = list_.Current();
        // The padding that Fit added is taken off again, as TopicScreen centres the title by its
        // length.
        TopicList(app_, p,
                  "HELP: " + TrimRight(names_[static_cast<size_t>(p - 1)]));
        DrawAll();
        continue;
      }
      ListKey(app_, list_, key, layout::kMainFirstRow, Painter());
    }
  }

 private:
  ListLinePainter Painter() {
    return [this](int row, int32_t entry, bool cursor) {
      // Rows beyond the last entry are painted as blanks of the same width.
      const std::string name = entry >= 1 && entry <= list_.count
                                   ? names_[static_cast<size_t>(entry - 1)]
                                   : std::string(kTopicNameSize, ' ');
      PrintAt(app_, row, layout::kMainNameCol, ListFore(app_, cursor),
              ListBack(app_, cursor), " " + name + " ");
    };
  }
  void DrawAll() {
    DrawListScreen(app_, "helpmain");
    DrawListPage(list_, layout::kMainFirstRow, Painter());
    Message(app_, 1, "Select a topic with the cursor bar", true);
    Message(app_, 2, "Press ENTER to list related topics / command keys", true);
  }

  App& app_;
  std::vector<std::string> names_;
  ScrollList list_;
};

// Needs at least one command: DrawAll shows the text of the selected one before any key is read.
class TopicScreen {
 public:
  TopicScreen(App& app, std::vector<Command> commands, std::string title)
      : app_(app), commands_(std::move(commands)), title_(std::move(title)) {
    list_.count = static_cast<int32_t>(commands_.size());
    list_.page = layout::TopicRows(app.scr.lines);
    list_.Fit();
  }

  void Run() {
    DrawAll();
    for (;;) {
      if (list_.count > list_.page) {
        VertiBar(app_, layout::kTopicBarCol, layout::kTopicFirstRow,
                 layout::kTopicFirstRow + list_.page - 1, list_.count,
                 list_.Current());
      }
      const std::string key = GetKey(app_, KeyMode(app_));
      if (Is(key, kEsc)) return;
      if (Is(key, kEnter)) {
        // False means that no text screen was run, and the list is left as it stands. After true
        // the main screen has to be painted first, since the list screen starts at row 6 and does
        // not cover the rows above.
        if (ExtHelp(app_, Selected().code)) {
          ShowMain(app_);
          DrawAll();
        }
        continue;
      }
      const ListMove move =
          ListKey(app_, list_, key, layout::kTopicFirstRow, Painter());
      if (move == ListMove::kCursor || move == ListMove::kPage) ShowMessages();
    }
  }

 private:
  const Command& Selected() const {
    return commands_[static_cast<size_t>(list_.Current() - 1)];
  }
  ListLinePainter Painter() {
    return [this](int row, int32_t entry, bool cursor) {
      const bool real = entry >= 1 && entry <= list_.count;
      // Name and key are padded to the widths of a real record, so an empty row covers both
      // columns fully.
      const Command blank{std::string(30, ' '), std::string(10, ' '), "", ""};
      const Command& c =
          real ? commands_[static_cast<size_t>(entry - 1)] : blank;
      const int fore = ListFore(app_, cursor);
      const int back = ListBack(app_, cursor);
      PrintAt(app_, row, layout::kTopicNameCol, fore, back, " " + c.name + " ");
      PrintAt(app_, row, layout::kTopicKeyCol, fore, back, " " + c.key + " ");
    };
  }
  void ShowMessages() {
    Message(app_, 1, Selected().text, true);
    Message(app_, 2, "Press ENTER to view extended help for this command",
            true);
  }
  void DrawAll() {
    DrawListScreen(app_, "helptopic");
    // Centred from (81 - length) / 2, halves to the even column.
    const double at = (81.0 - static_cast<double>(title_.size())) / 2.0;
    PrintAt(app_, layout::kTopicTitleRow, static_cast<int>(std::nearbyint(at)),
            11, 1, title_);
    DrawListPage(list_, layout::kTopicFirstRow, Painter());
    ShowMessages();
  }

  App& app_;
  std::vector<Command> commands_;
  std::string title_;
  ScrollList list_;
};

class TextScreen {
 public:
  TextScreen(App& app, std::string title, std::vector<std::string> lines)
      : app_(app), title_(std::move(title)), lines_(std::move(lines)) {
    h_ = HelpTextSpan(app.scr.lines);
  }

  void Run() {
    app_.scr.main_on_display = false;
    ShowGUI(app_, 1, 1, "helptext" + app_.scr.suffix);
    PrintAt(app_, layout::kTextTitleRow, layout::kTextTitleCol, 11, 1, title_);
    Paint();
    const int n = static_cast<int>(lines_.size());
    for (;;) {
      const std::string key = GetKey(app_, kKeyWait);
      int top = top_;
      if (Is(key, kEsc)) return;
      // The digits act like the cursor keys that share their place on the number pad.
      if (IsExt(key, 72) || Is(key, '8')) {
        if (top > 1) --top;
      } else if (IsExt(key, 80) || Is(key, '2')) {
        if (n > h_ && top < n - h_) ++top;
      } else if (IsExt(key, 73) || Is(key, '9')) {
        if (n > h_ && top > 1) top = std::max(1, top - (h_ + 1));
      } else if (IsExt(key, 81) || Is(key, '3')) {
        // A page is h_ + 1 lines, so no line repeats until the end is near: with h_ 19 and 60
        // lines, top goes 1, 21, 41. With 30 lines it goes from 1 to 11, held back by n - h_.
        if (top < n - h_) top = std::max(1, std::min(n - h_, top + h_ + 1));
      } else if (IsExt(key, 71) || Is(key, '7')) {
        if (top > 1) top = 1;
      } else if (IsExt(key, 79) || Is(key, '1')) {
        if (top < n - h_) top = n - h_;
      }
      // Covers both a move against either end and a key without a meaning here.
      if (top == top_) {
        LoTone(app_);
        continue;
      }
      top_ = top;
      Paint();
    }
  }

 private:
  void Paint() {
    const int n = static_cast<int>(lines_.size());
    for (int i = 0; i <= h_; ++i) {
      const int line = top_ + i;
      // Happens for texts shorter than the window, as top_ never passes n - h_ in longer ones.
      PrintAt(app_, layout::kTextFirstRow + i, layout::kTextCol, 15, 1,
              line <= n ? lines_[static_cast<size_t>(line - 1)]
                        : std::string(kLineSize, ' '));
    }
    // The bar counts positions of top_, not lines: 30 lines with h_ 19 make 11 positions, so the
    // last page puts the mark at the end.
    if (n > h_ + 1) {
      VertiBar(app_, layout::kTextBarCol, layout::kTextFirstRow,
               app_.scr.lines - 1, n - h_, top_);
    }
  }

  App& app_;
  std::string title_;
  std::vector<std::string> lines_;
  int h_ = 19;
  int top_ = 1;
};

}  // namespace

int HelpTextSpan(int screen_lines) {
  // Chosen so that the text, starting at row 5, ends one row above the bottom: 5 + 37 is 42 of 43,
  // 5 + 44 is 49 of 50, and 5 + 19 is 24 of 25.
  return screen_lines == 43 ? 37 : screen_lines == 50 ? 44 : 19;
}

void MainHelp(App& app) {
  std::string block;
  if (!ReadResourceBlock(app, "help_index", "MainHelp", &block)) return;
  PayloadReader r{block};
  const int count = r.Byte();
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // A name follows its length byte. Either read can run past the block, so the check comes after
    // both and the broken entry is dropped.
    const size_t len = r.Byte();
    const std::string name = r.Text(len);
    if (r.Overrun()) break;  // a damaged list keeps the topics read
    names.push_back(Fit(name, kTopicNameSize));
  }
  if (names.empty()) return;
  MainHelpScreen(app, std::move(names)).Run();
}

void TopicList(App& app, int position, const std::string& title) {
  if (const char* code = TextOfPosition(position)) {
    // A text takes the whole screen, so the main screen is restored here before the caller draws
    // its list over it.
    if (ExtHelp(app, code)) ShowMain(app);
    return;
  }
  const char* topic = TopicOfPosition(position);
  if (topic == nullptr) return;
  std::string block;
  if (!ReadResourceBlock(app, std::string("help_topic_") + topic, "TopicList",
                         &block)) {
    return;
  }
  PayloadReader r{block};
  const int count = r.Byte();
  if (count < 1) return;
  std::vector<Command> commands;
  for (int i = 0; i < count; ++i) {
    const std::string rec = r.Text(kCommandSize);
    // Must come before the fields are cut out: substr throws when a field would start beyond the
    // end of a shortened record.
    if (r.Overrun()) break;
    // Name and key keep their blanks because they are printed as columns; code and text lose them,
    // since the code becomes part of a block name.
    commands.push_back({rec.substr(kCommandName, 30),
                        rec.substr(kCommandKey, 10),
                        TrimRight(rec.substr(kCommandCode, 11)),
                        TrimRight(rec.substr(kCommandText, 69))});
  }
  if (commands.empty()) return;
  TopicScreen(app, std::move(commands), title).Run();
}

bool ExtHelp(App& app, const std::string& code) {
  const std::string key = "help_text_" + Lower(code);
  std::string block;
  if (!ReadResourceBlock(app, key, "ExtHelp", &block)) {
    PopUp(app, NotFoundPopUp(key), Lower(code) != "sf", 15);
    return false;
  }
  PayloadReader r{block};
  const size_t t = r.Byte();
  // Reads all t characters and shortens afterwards; reading just the part shown would leave the
  // reader inside the title and spoil the line count that follows.
  std::string title = r.Text(t).substr(0, kTitleShown);
  const int n = r.Word();
  if (n < 1 || r.Overrun()) return false;
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    const size_t len = r.Byte();
    std::string line = r.Text(len);
    if (r.Overrun()) break;  // a text cut short shows what it holds
    // As with the title, the full line is read before it is cut to the 76 columns of the window.
    lines.push_back(Fit(line.substr(0, kLineSize), kLineSize));
  }
  if (lines.empty()) return false;
  TextScreen(app, std::move(title), std::move(lines)).Run();
  // Tells the caller that the screen was painted over and needs restoring.
  return true;
}

}  // namespace vx2
