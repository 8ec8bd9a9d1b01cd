// An independent check of the text interpreter: the same ANSI texts are
// rendered by ANSIprint into the cell screen and by a real terminal (tmux,
// 80 x 25, the bytes decoded from CP437 to UTF-8), and the two screens are
// compared cell by cell, characters and colours. Where the interpreter's
// rules make the BBS screen differ from a terminal's, the case names the
// cells and the reason, and the test checks that they really differ there.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "itemview/ansi_print.h"
#include "platform/cp437.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2 {
namespace {

using test::TermCell;
using test::TestApp;
using test::TmuxSession;

constexpr int kRows = 25;
constexpr int kCols = 80;

// Cells where the BBS screen and a terminal part ways, and why.
struct Difference {
  int top, bottom, left, right;
  const char* why;
};

struct TermCase {
  const char* name;
  std::string text;  // CP437 bytes, lines ended by CR LF
  // When set, the terminal gets this instead: the same screen written
  // with the ANSI sequences a terminal knows (for the BBS colour codes).
  std::string terminal_text;
  std::vector<Difference> differences;
  // The terminal row that shows our row r is r + row_shift.
  int row_shift = 0;
};

const std::string E = "\x1b[";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<TermCase> Corpus() {
  std::vector<TermCase> cases;
  cases.push_back(
      {"colours",
       E + "0mgrey " + E + "1;31mbright red" + E + "0m " + E + "32mgreen " + E +
           "44mon blue" + E + "0m " + E + "1;1;34mstill bright" + E + "0m\r\n" +
           E + "5;33mblinking brown" + E + "0m " + E + "46;30mblack on cyan" +
           E + "m " + E + "1;37;41mwhite on red" + E + "0m\r\n",
       "",
       {}});
  cases.push_back(
      {"the PC character set",
       "\xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb \x82t\x82 \x9c\xe1\xfe\r\n"
       "\xc8\xcd\xcd\xbc \x01\x02\x04 " +
           E + "1;36m\xb3\xc4\xc5\r\n",
       "",
       {}});
  cases.push_back(
      {"cursor movement",
       E + "5;10HX" + E + "2AY" + E + "3CZ" + E + "BW" + E + "4DV" + E +
           "12;40fF" + E + "0AU" + E + "3HR",
       "",
       {{3, 3, 42, 42, "a position sequence with a row only keeps the column"},
        {3, 3, 1, 1, "a terminal goes to column 1 instead"}}});
  cases.push_back({"save and restore",
                   E + "10;10Hsaved" + E + "s" + E + "1;1Hhome" + E + "uX\r\n",
                   "",
                   {}});
  cases.push_back({"clear and erase to the end of the row",
                   "old text everywhere\r\n" + E + "2J" + E + "1;1H" + E +
                       "0mnew" + E + "3;1H0123456789" + E + "3;5H" + E + "K" +
                       E + "5;1H" + Repeat("x", 80) + E + "5;70H" + E + "44m" +
                       E + "K" + E + "0m" +
                       // Blanks of a colour, shown by the character after
                       // them (a capture leaves trailing blanks out).
                       E + "6;1H" + Repeat("y", 80) + E + "6;60H" + E + "44m" +
                       E + "K" + E + "6;80H" + E + "0m!",
                   "",
                   {{kRows, kRows, 1, kCols,
                     "the clear screen draws the status line on the last "
                     "row"}}});
  cases.push_back({"wrapping",
                   Repeat("abcdefghij", 10) + "\r\n" + Repeat("0123456789", 8) +
                       "\r\nafter a full row\r\n" + E + "4;75Hwrapped here",
                   "",
                   {}});
  cases.push_back({"scrolling",
                   [] {
                     std::string t;
                     for (int i = 1; i <= 30; ++i) {
                       t += "line " + std::to_string(i);
                       if (i < 30) t += "\r\n";
                     }
                     return t;
                   }(),
                   "",
                   {},
                   // Our text area ends above the status row and scrolls
                   // there; the terminal scrolls the whole screen, one row
                   // further down.
                   1});
  cases.push_back({"pipe and heart codes, as a terminal would be told",
                   "|14yellow |B1|15white on blue|00|B0 \x03"
                   "7heart 7\r\n",
                   E + "1;33myellow " + E + "44m" + E + "1;37mwhite on blue" +
                       E + "0;30m" + E + "40m " + E + "0;1;34mheart 7\r\n",
                   {}});
  cases.push_back({"a pipe code the terminal prints literally",
                   "price |99 and |14now yellow\r\n",
                   "",
                   {{1, 1, 15, kCols,
                     "|14 is a colour for the BBS; a terminal prints the "
                     "three characters"}}});
  cases.push_back({"moves that would leave the screen",
                   E + "3;5H" + E + "9AQ" + E + "7;9H" + E + "HP",
                   "",
                   {{1, 3, 5, 5,
                     "a move that would leave the screen leaves the cursor "
                     "where it is; a terminal stops at the edge"},
                    {7, 7, 9, 9,
                     "a position sequence without parameters leaves the "
                     "cursor where it is..."},
                    {1, 1, 1, 1, "...a terminal goes home"}}});
  cases.push_back({"tabs and line feeds",
                   "A\tB\r\nline\nfeed\r\n",
                   "",
                   {{1, 1, 2, 9,
                     "the BBS ignores tabs; a terminal moves to the next tab "
                     "stop"},
                    {2, 3, 5, 8,
                     "the BBS ignores line feeds; a terminal goes down a "
                     "row"}}});
  cases.push_back({"erase to the end of the row on the last row",
                   E + "25;1HABCDEF" + E + "25;3H" + E + "K",
                   "",
                   {{kRows, kRows, 3, 6,
                     "the last row holds the status line: erase to the end "
                     "of the row never touches it"}}});
  return cases;
}

// CP437 bytes for the terminal: the control codes that act on both
// screens stay as they are, every other byte becomes the UTF-8 of its
// glyph (the BBS prints the other control codes as PC glyphs too).
std::string ForTerminal(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == 7 || (b >= 8 && b <= 13) || b == 27) {
      out.push_back(c);
    } else {
      AppendUtf8(out, Cp437ToUnicode(b));
    }
  }
  return out;
}

std::string Glyph(uint8_t ch) {
  std::string out;
  AppendUtf8(out, Cp437ToUnicode(ch));
  return out;
}

bool Same(const Cell& ours, const TermCell& term) {
  const int fore = AttrFore(ours.attr);
  return Glyph(ours.ch) == term.ch && (fore & 15) == term.fore &&
         AttrBack(ours.attr) == term.back && ((fore & 16) != 0) == term.blink;
}

std::string Describe(const Cell& ours, const TermCell& term) {
  return "ours '" + Glyph(ours.ch) + "' " +
         std::to_string(AttrFore(ours.attr)) + "/" +
         std::to_string(AttrBack(ours.attr)) + ", terminal '" + term.ch + "' " +
         std::to_string(term.fore) + "/" + std::to_string(term.back) +
         (term.blink ? " blinking" : "");
}

// What the terminal shows. Its capture leaves out the blanks at the end of
// a row, and with them their colours: past `length` a row is known to be
// blank, in colours the capture does not tell.
struct TermScreen {
  std::vector<std::vector<TermCell>> cells;
  std::vector<int> length;  // cells per row up to the last non-blank
};

int CharCount(const std::string& utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The terminal's screen once the text has arrived and stopped changing.
TermScreen TerminalScreen(const std::string& bytes) {
  test::TempDir dir;
  dir.Write("text.ans", bytes);
  TmuxSession tmux;
  // Raw output: a line feed in the text stays a line feed.
  if (!tmux.Start("stty -opost; cat text.ans", dir.path(), kCols, kRows)) {
    return {};
  }
  TermScreen screen;
  tmux.WaitForExit();
  std::string last;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string now = tmux.Screen();
    if (now == last) break;
    last = now;
  }
  screen.cells = tmux.Cells();
  for (const std::string& line : tmux.Lines()) {
    screen.length.push_back(CharCount(line));
  }
  screen.length.resize(screen.cells.size(), 0);
  return screen;
}

const Difference* Explained(const TermCase& c, int row, int col) {
  for (const Difference& d : c.differences) {
    if (row >= d.top && row <= d.bottom && col >= d.left && col <= d.right) {
      return &d;
    }
  }
  return nullptr;
}

TEST(AnsiTerminalCheckTest, TheBbsScreenMatchesARealTerminal) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  for (const TermCase& c : Corpus()) {
    SCOPED_TRACE(c.name);
    TestApp t;
    t.screen.Reset(kRows);
    t.app.set.pause = false;
    t.app.set.sound = false;
    // The lines as the viewer hands them over, each with its line end.
    size_t start = 0;
    while (start < c.text.size()) {
      size_t end = c.text.find("\r\n", start);
      end = end == std::string::npos ? c.text.size() : end + 2;
      ANSIprint(t.app, std::string_view(c.text).substr(start, end - start));
      start = end;
    }

    const auto term = TerminalScreen(
        ForTerminal(c.terminal_text.empty() ? c.text : c.terminal_text));
    ASSERT_GE(term.cells.size(), static_cast<size_t>(kRows))
        << "no terminal screen";

    std::vector<bool> seen(c.differences.size(), false);
    int mismatches = 0;
    for (int r = 1; r <= kRows; ++r) {
      const int tr = r + c.row_shift;
      if (tr > kRows) continue;  // the status row, which the shift skips
      for (int col = 1; col <= kCols; ++col) {
        const Cell ours = t.At(r, col);
        const TermCell& theirs = term.cells[tr - 1][col - 1];
        if (Same(ours, theirs)) continue;
        // A trailing blank of the terminal: only the character is known.
        if (col > term.length[tr - 1] && Glyph(ours.ch) == " ") continue;
        if (const Difference* d = Explained(c, r, col)) {
          seen[d - c.differences.data()] = true;
          continue;
        }
        if (++mismatches <= 5) {
          ADD_FAILURE() << "row " << r << " col " << col << ": "
                        << Describe(ours, theirs);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_TRUE(seen[i]) << "expected a difference: " << c.differences[i].why;
    }
  }
}

}  // namespace
}  // namespace vx2
