/*
 * Shows pull-down menus under a title bar on row 1 and turns the user's choice into key text,
 * which the caller handles like a typed key. PDKey drives it: it saves row 1, then for each menu
 * LoadPD builds the entries from resource blocks, ShowPD saves the cells under the box and paints
 * it, and an inner loop moves the selection. Moving sideways puts back only the box and loads the
 * neighbouring menu; a choice or ESC goes through Close, which puts back row 1 as well. The saved
 * cells of the box live in the PullDownMenu itself, so they must be shown again before the next
 * menu is loaded into it.
 */
#include "ui/pull_down.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/resource_block.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {

namespace {

// Box-drawing characters of the bar and the box.
constexpr char kBarLeft = '\xC9';         // 201
constexpr char kBarRight = '\xBB';        // 187
constexpr char kTeeOpen = '\xB5';         // 181, before a title group
constexpr char kTeeClose = '\xC6';        // 198, after a title group
constexpr char kDouble = '\xCD';          // 205
constexpr char kBarSep = '\xB3';          // 179, between titles
constexpr char kBoxBottomLeft = '\xC8';   // 200
constexpr char kBoxBottomRight = '\xBC';  // 188
constexpr char kBoxSide = '\xBA';         // 186
constexpr char kSepLeft = '\xC7';         // 199
constexpr char kSepRight = '\xB6';        // 182
constexpr char kSingle = '\xC4';          // 196
constexpr char kSeparatorText = '\x04';   // an entry of this text alone

// "pdm_data_" entry layout.
constexpr size_t kEntrySize = 42;
// The four fields fill the record without gaps: text in bytes 0 to 29, label in 30 to 39, then the
// two key bytes 40 and 41.
constexpr size_t kEntryText = 0;    // 30 characters
constexpr size_t kEntryLabel = 30;  // 10 characters
constexpr size_t kEntryPrefix = 40;
constexpr size_t kEntryChar = 41;
constexpr size_t kTextSize = 30;
constexpr size_t kLabelSize = 10;
// With this prefix the key is the single character of byte 41. Other prefixes are kept as a first
// byte, so prefix 0 gives the character 0 + scan form of an extended key.
constexpr uint8_t kNoPrefix = 255;

constexpr int kBarRow = 1;
constexpr int kBoxTop = 2;

// Indexed by menu number, with an unused slot 0 because the numbers start at 1. Menus may share a
// data block: 4 and 12 both use maindelete, yet each has its own column in pdm_index.
const std::array<const char*, 33> kMenuNames = {"",
                                                "mainfile",
                                                "mainselect",
                                                "mainview",
                                                "maindelete",
                                                "mainrestore",
                                                "mainextract",
                                                "mainsearch",
                                                "mainconfig",
                                                "help",
                                                "itemselect",
                                                "itemview",
                                                "maindelete",
                                                "mainrestore",
                                                "itemsearch",
                                                "help",
                                                "dlistselect",
                                                "help",
                                                "detaillist",
                                                "help",
                                                "packetfile",
                                                "help",
                                                "netlist",
                                                "help",
                                                "submain",
                                                "help",
                                                "nonexmain",
                                                "help",
                                                "pktsummmain",
                                                "pktsummproc",
                                                "help",
                                                "itemtext",
                                                "help"};

// Pairs of a set's first menu and its set number. The menus of a set are consecutive and match the
// titles in MenuBar from left to right: set 2 has menus 10 to 15 for Item, View, Delete, Restore,
// Search and Help.
const std::array<std::pair<int, int>, 10> kSetOfFirst = {{{1, 1},
                                                          {10, 2},
                                                          {16, 3},
                                                          {18, 4},
                                                          {20, 5},
                                                          {22, 6},
                                                          {24, 7},
                                                          {26, 8},
                                                          {28, 9},
                                                          {31, 10}}};

// Cut at the first NUL and trimmed of trailing blanks.
std::string CutText(std::string s) {
  // Without a NUL, find returns npos and the minimum keeps the whole text.
  s = s.substr(0, std::min(s.find('\0'), s.size()));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string TrimLeft(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

std::string LeftIn(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}
// The text is cut to n first, so the count of leading blanks cannot wrap below zero.
std::string RightIn(const std::string& s, size_t n) {
  const std::string r = s.substr(0, n);
  return std::string(n - r.size(), ' ') + r;
}
// A negative count gives an empty string; cast to size_t directly it would ask for a huge one.
std::string Repeat(char c, int n) {
  return std::string(static_cast<size_t>(std::max(0, n)), c);
}

// The bar of the one-title sets: the title group, the line to the help
// group at column 72, the help group.
std::string SingleBar(const std::string& group, char left = kBarLeft,
                      char right = kBarRight) {
  std::string bar = std::string(1, left) + kTeeOpen + ' ' + group + kTeeClose;
  // Filling to 71 characters puts the opening tee on column 72; the nine characters from there on
  // end the bar exactly on column 80.
  bar += Repeat(kDouble, 71 - static_cast<int>(bar.size()));
  bar += std::string(1, kTeeOpen) + " Help " + kTeeClose + right;
  return bar;
}

// Text in a colour, cut at the screen's edges: a box never wraps onto
// the next row nor scrolls the screen.
void Paint(App& app, int row, int col, int fore, int back,
           std::string_view text) {
  CellScreen& s = app.sys.screen;
  s.SetColor(fore, back);
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c > CellScreen::kCols) break;
    s.Set(row, c, Cell{static_cast<uint8_t>(text[i]), s.Attr()});
  }
}

// The text column is three wider than the longest text, which keeps a gap before the labels. The
// line is text_width + 3 + label_width long, the same inner width that ShowPD computes for the
// box, so both must change together.
std::string EntryLine(const PullDownMenu& m, const PullDownEntry& e) {
  return LeftIn(CutText(e.text), static_cast<size_t>(m.text_width + 3)) +
         RightIn(TrimLeft(e.label), static_cast<size_t>(m.label_width));
}

// sel counts from 1, so entry 1 is on row 3, just below the top frame. The selection bar is one
// cell wider than the line on both sides.
void PaintEntry(App& app, const PullDownMenu& m, int sel, bool selected) {
  const PullDownEntry& e = m.entries[static_cast<size_t>(sel - 1)];
  if (e.separator) return;
  const int row = kBoxTop + sel;
  const std::string line = EntryLine(m, e);
  if (selected) {
    Paint(app, row, m.item_col, app.set.pbox_sel_fore, app.set.pbox_sel_back,
          " " + line + " ");
    return;
  }
  // The bar covered the frame's inner blanks too: they go back to the
  // frame's colours.
  const int blank_after = m.item_col + 1 + static_cast<int>(line.size());
  Paint(app, row, m.item_col, app.set.pbox_border, app.set.pbox_text_back, " ");
  Paint(app, row, m.item_col + 1, app.set.pbox_text_fore,
        app.set.pbox_text_back, line);
  Paint(app, row, blank_after, app.set.pbox_border, app.set.pbox_text_back,
        " ");
}

// The next entry up (step -1) or down (+1) that is not a separator.
int Step(const PullDownMenu& m, int sel, int step) {
  const int n = static_cast<int>(m.entries.size());
  // At most n steps are tried, so a menu of separators alone cannot loop for ever. With five
  // entries, a step down from 5 gives 6, which wraps to 1.
  for (int k = 0; k < n; ++k) {
    sel += step;
    if (sel < 1) sel = n;
    if (sel > n) sel = 1;
    if (!m.entries[static_cast<size_t>(sel - 1)].separator) break;
  }
  return sel;
}

// Ends the menu and puts back the screen. The entries are cleared first, so a caller must copy the
// chosen key out of them before calling this.
void Close(App& app, PullDownMenu& m, SavedArea& top) {
  m.entries.clear();
  ShowTop(app, top);
  ShowArea(app, m.box);
}

}  // namespace

std::string MenuName(int menu) {
  if (menu < 1 || menu >= static_cast<int>(kMenuNames.size())) return "";
  return kMenuNames[static_cast<size_t>(menu)];
}

// Only the first menu of a set is found; a number from the middle of a set, such as 11, gives 0,
// and PDKey then returns without showing anything.
int MenuSet(int first_menu) {
  for (const auto& [first, set] : kSetOfFirst) {
    if (first == first_menu) return set;
  }
  return 0;
}

std::string MenuBar(int set) {
  const std::string gap = std::string(" ") + kBarSep + " ";
  switch (set) {
    case 1: {
      std::string bar = std::string(1, kBarLeft) + kTeeOpen + ' ';
      for (const char* t : {"File", "Select", "View", "Delete", "Restore",
                            "Extract", "Search"}) {
        bar += std::string(t) + gap;
      }
      // With the seven titles before it this bar is also 80 characters long, and its last
      // separator falls on column 72, where the other bars open their help group.
      bar +=
          std::string("Config ") + kBarSep + " Help " + kTeeClose + kBarRight;
      return bar;
    }
    case 2: {
      std::string group;
      for (const char* t : {"Item", "View", "Delete", "Restore"}) {
        group += std::string(t) + gap;
      }
      return SingleBar(group + "Search ");
    }
    case 3:
      return SingleBar("DestList ");
    case 4:
      return SingleBar("Detail ");
    case 5:
      return SingleBar("File ");
    case 6:
      return SingleBar("Network ");
    case 7:
      return SingleBar("Sub ");
    case 8:
      return SingleBar("Node ");
    case 9:
      return SingleBar("Summary" + gap + "Process ");
    case 10:
      return SingleBar("Item Text ", kDouble, kDouble);
    default:
      return "";
  }
}

SavedArea SaveTop(App& app) {
  return SaveArea(app, kBarRow, kBarRow, 1, CellScreen::kCols);
}

void ShowTop(App& app, SavedArea& top) { ShowArea(app, top); }

// Builds the menu in a local object and moves it to out only at the end, so a failed load leaves
// out as it was. The column comes from pdm_index by menu number; the title and entries come from
// the data block that MenuName gives.
bool LoadPD(App& app, int menu, PullDownMenu* out) {
  if (menu < 1) return false;
  std::string index;
  if (!ReadResourceBlock(app, "pdm_index", "LoadPD", &index)) return false;
  PayloadReader ix{index};
  const int count = ix.Byte();
  if (ix.Overrun() || menu > count) return false;
  ix.at = static_cast<size_t>(menu);  // the count, then one byte per menu
  const int col = ix.Byte();
  if (ix.Overrun()) return false;

  const std::string name = MenuName(menu);
  if (name.empty()) return false;
  std::string data;
  if (!ReadResourceBlock(app, "pdm_data_" + name, "LoadPD", &data)) {
    return false;
  }
  PayloadReader r{data};
  // The data block holds the entry count, the title length, the title and then one 42-byte record
  // per entry.
  const int n = r.Byte();
  const int t = r.Byte();
  PullDownMenu m;
  m.title = r.Text(static_cast<size_t>(t));
  if (n < 1 || r.Overrun()) return false;
  for (int i = 0; i < n; ++i) {
    const std::string rec = r.Text(kEntrySize);
    if (r.Overrun()) return false;  // a block cut short
    PullDownEntry e;
    const std::string text = CutText(rec.substr(kEntryText, kTextSize));
    const std::string label = CutText(rec.substr(kEntryLabel, kLabelSize));
    e.separator = text == std::string(1, kSeparatorText);
    e.text = LeftIn(text, kTextSize);
    e.label = RightIn(label, kLabelSize);
    const auto prefix = static_cast<uint8_t>(rec[kEntryPrefix]);
    if (prefix != kNoPrefix) e.key.push_back(static_cast<char>(prefix));
    e.key.push_back(rec[kEntryChar]);
    // The widths are taken from the trimmed text and label, not from the padded copies stored in
    // the entry, so the box is only as wide as its content needs.
    m.text_width = std::max(m.text_width, static_cast<int>(text.size()));
    m.label_width = std::max(m.label_width, static_cast<int>(label.size()));
    m.entries.push_back(std::move(e));
  }
  m.title_col = col;
  *out = std::move(m);
  return true;
}

void ShowPD(App& app, int set, PullDownMenu& m) {
  // For sets 6 and 10 the message lines keep what they show. For the others Close does not bring
  // the old lines back, since it restores only row 1 and the box.
  if (set != 6 && set != 10) {
    Message(app, 1, "Use cursor pad keys to select item", true);
    Message(app, 2,
            std::string("Press ENTER to use selection \xFE ESC to cancel"),
            true);
  }
  const Settings& st = app.set;
  Paint(app, kBarRow, 1, st.pbar_text_fore, st.pbar_text_back, MenuBar(set));
  const int c = std::max(1, m.title_col);
  Paint(app, kBarRow, c, st.pbar_sel_fore, st.pbar_sel_back,
        " " + m.title + " ");

  const int w = m.label_width + m.text_width + 3;  // inner width W
  const int n = static_cast<int>(m.entries.size());
  int left = c;
  // A box that would pass column 79 ends under the blank after its title.
  if (c + w + 6 > 79) left = c + static_cast<int>(m.title.size()) - w - 4;
  // For column 72, the title Help and w = 20, the box would reach column 97; left becomes 72 + 4 -
  // 20 - 4 = 52 and the right edge 52 + 25 = 77, the blank after the title. A box too wide for
  // that starts at column 1.
  left = std::max(1, left);
  m.item_col = left + 2;
  // Saved before anything of the box is painted. Five entries take rows 2 to 8: the top frame,
  // entries on 3 to 7 and the bottom frame on row n + 3. The w + 6 columns include the blank
  // outside each side of the frame.
  m.box = SaveArea(app, kBoxTop, n + 3, left, left + w + 5);

  const int ff = st.pbox_border;
  const int fb = st.pbox_text_back;
  Paint(app, kBoxTop, left, ff, fb,
        std::string(" ") + kBarLeft + Repeat(kDouble, w + 2) + kBarRight + " ");
  for (int i = 1; i <= n; ++i) {
    const PullDownEntry& e = m.entries[static_cast<size_t>(i - 1)];
    const int row = kBoxTop + i;
    if (e.separator) {
      Paint(app, row, left, ff, fb,
            std::string(" ") + kSepLeft + Repeat(kSingle, w + 2) + kSepRight +
                " ");
      continue;
    }
    Paint(app, row, left, ff, fb, std::string(" ") + kBoxSide + " ");
    Paint(app, row, left + 3, st.pbox_text_fore, st.pbox_text_back,
          EntryLine(m, e));
    Paint(app, row, left + 3 + w, ff, fb, std::string(" ") + kBoxSide + " ");
  }
  Paint(app, n + 3, left, ff, fb,
        std::string(" ") + kBoxBottomLeft + Repeat(kDouble, w + 2) +
            kBoxBottomRight + " ");
}

// Returns the key of the chosen entry, or an empty string for ESC, for a first menu that begins no
// set and for a menu that cannot be loaded.
std::string PDKey(App& app, int first, int last) {
  const int set = MenuSet(first);
  if (set == 0 || last < first) return "";
  int cur = first;
  SavedArea top = SaveTop(app);
  PullDownMenu m;
  while (true) {
    if (!LoadPD(app, cur, &m)) {
      // Row 1 may already show the bar of an earlier menu.
      if (cur != first) ShowTop(app, top);
      return "";
    }
    // Entries below the last row could be chosen unseen: they are left out.
    const size_t room =
        static_cast<size_t>(std::max(1, app.sys.screen.Rows() - 3));
    // The bottom frame is on row n + 3, so 25 rows leave room for 22 entries.
    if (m.entries.size() > room) m.entries.resize(room);
    ShowPD(app, set, m);
    // The selection must not start on a separator, which PaintEntry would not show.
    int sel = m.entries[0].separator ? Step(m, 1, 1) : 1;
    bool moved = false;
    while (!moved) {
      PaintEntry(app, m, sel, true);
      bool again = true;
      while (again) {
        again = false;
        // The menu bar covers the clock field on row 1, so this wait must not draw the clock.
        const std::string key = GetKey(app, kKeyWait);
        if (key == "\x1b") {
          Close(app, m, top);
          return "";
        }
        if (key == "\r") {
          // A copy, because Close clears the entries that hold the key.
          const std::string chosen =
              m.entries[static_cast<size_t>(sel - 1)].key;
          Close(app, m, top);
          return chosen;
        }
        // The explicit length 2 is needed because the text starts with a NUL. The digits stand for
        // the cursor pad keys and are tested before the entries' own keys.
        if (key == std::string("\0K", 2) || key == "4" ||
            key == std::string("\0M", 2) || key == "6") {
          // Row 1 can stay as it is, since the next ShowPD paints the whole bar again.
          ShowArea(app, m.box);
          const bool left = key == std::string("\0K", 2) || key == "4";
          // The menus form a ring: with first 10 and last 15, left from 10 goes to 15 and right
          // from 15 goes to 10.
          cur = left ? (cur == first ? last : cur - 1)
                     : (cur == last ? first : cur + 1);
          moved = true;
        } else if (key == std::string("\0H", 2) || key == "8") {
          // The old line gets its normal colours back while sel still points at it; the loop then
          // paints the new one.
          PaintEntry(app, m, sel, false);
          sel = Step(m, sel, -1);
        } else if (key == std::string("\0P", 2) || key == "2") {
          PaintEntry(app, m, sel, false);
          sel = Step(m, sel, 1);
        } else if (key == std::string("\0G", 2) || key == "7") {
          PaintEntry(app, m, sel, false);
          sel = 1;
        } else if (key == std::string("\0O", 2) || key == "1") {
          PaintEntry(app, m, sel, false);
          sel = static_cast<int>(m.entries.size());
        } else {
          // A typed letter matches an entry key in upper case or exactly as typed; two-byte
          // extended keys are compared unchanged. The entry's own key is returned, so a typed a
          // may come back as A.
          std::string k = key;
          if (k.size() == 1) {
            k[0] = static_cast<char>(
                std::toupper(static_cast<unsigned char>(k[0])));
          }
          for (const PullDownEntry& e : m.entries) {
            if (!e.separator && (e.key == k || e.key == key)) {
              const std::string chosen = e.key;
              Close(app, m, top);
              return chosen;
            }
          }
          LoTone(app);
          // Nothing on the screen has changed, so only the key is read again, without repainting
          // the entry.
          again = true;
        }
      }
    }
  }
}

// The empty result of PDKey, from a cancel or from a menu that could not be loaded, becomes ESC,
// so the caller treats it as a wish to leave the view.
std::string ViewEscape(App& app, int first, int last) {
  const std::string esc(1, '\x1b');
  if (!app.set.use_pull_down) return esc;
  const std::string chosen = PDKey(app, first, last);
  return chosen.empty() ? esc : chosen;
}

}  // namespace vx2
