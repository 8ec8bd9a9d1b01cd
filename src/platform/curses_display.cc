#include "platform/curses_display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "platform/cp437.h"
#include "platform/terminal_restore.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

// Each refusal starts a line of its own: the console's last line may be
// a progress line that ends without one.
constexpr char kNeedTerminal[] =
    "VEXA-II needs a terminal for its full screen.";
constexpr char kUnknownTerminal[] =
    "VEXA-II cannot use this terminal: unknown terminal type ";
constexpr char kNoCursorControl[] =
    "VEXA-II needs a terminal that can place the cursor; TERM=";
constexpr char kTooSmall[] =
    "VEXA-II needs a terminal of at least 80 x 25 characters - please "
    "enlarge this window";

// DOS colour numbers run blue, green, cyan, red; the ANSI ones red, green,
// yellow, blue: 1 and 4 (and 3 and 6) trade places.
constexpr short kAnsiOf[8] = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                              COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                              COLOR_YELLOW, COLOR_WHITE};

bool WindowSize(int* rows, int* cols) {
  struct winsize ws {};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO}) {
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      *rows = ws.ws_row;
      *cols = ws.ws_col;
      return true;
    }
  }
  return false;
}

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "\n%s\n", why.c_str());
  throw ProgramExit{kExitFailure};
}

// TERM as it may be shown: the environment is outside input, and its
// bytes must not drive the terminal the message goes to.
std::string ShownTerm(const char* term) {
  std::string shown;
  for (const char* c = term; *c != '\0' && shown.size() < 64; ++c) {
    shown.push_back(*c > ' ' && *c < 127 ? *c : '?');
  }
  return shown;
}

// Why no full screen can be had here; "" when it can. A terminal that
// cannot place the cursor (TERM=dumb, a printing terminal) would show only
// its last row.
std::string TerminalProblem() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) {
    return kNeedTerminal;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return std::string(kNeedTerminal) + "  TERM is not set.";
  }
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    if (error == 1) return kNoCursorControl + ShownTerm(term) + " cannot.";
    return kUnknownTerminal + ShownTerm(term) + ".";
  }
  const char* cup = tigetstr("cup");
  const bool can = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!can) return kNoCursorControl + ShownTerm(term) + " cannot.";
  return "";
}

// NO_COLOR set and not empty (no-color.org): the sysop wants no colour.
bool ColourRefused() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color != nullptr && *no_color != '\0';
}

// The wide-character calls need a UTF-8 locale; a terminal started without
// one (LANG unset) still gets its glyphs.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// Sent by a signal handler that restores the terminal: reset the
// attributes, show the cursor, leave the alternate screen.
std::string ResetSequence() {
  std::string seq;
  for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
    const char* s = tigetstr(cap);
    if (s != nullptr && s != reinterpret_cast<char*>(-1)) seq += s;
  }
  if (seq.empty()) seq = "\033[0m\033[?25h\033[?1049l";
  return seq;
}

}  // namespace

CursesDisplay::CursesDisplay(BreakWatch& keys) : keys_(keys) {}

CursesDisplay::~CursesDisplay() { Shutdown(); }

bool CursesDisplay::CanShowRows(int rows) {
  int r = 0;
  int c = 0;
  if (!WindowSize(&r, &c)) return false;
  return c >= CellScreen::kCols && r >= rows;
}

void CursesDisplay::CheckTerminal() {
  if (const std::string problem = TerminalProblem(); !problem.empty()) {
    Refuse(problem);
  }
}

void CursesDisplay::Start() {
  // Checked again: the program may have been started without the check.
  CheckTerminal();
  UseUtf8Locale();
  // newterm, not initscr: a terminal curses still refuses is reported here
  // instead of ending the process inside curses.
  if (newterm(nullptr, stdout, stdin) == nullptr) Refuse(kNeedTerminal);
  started_ = true;
  NoteFullScreen(true, ResetSequence());
  noecho();
  raw();
  nonl();
  // The keys are read by the key source: curses must not hold back its
  // output because input is waiting, and never switches the keypad to
  // application mode (no keypad()).
  typeahead(-1);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  SetUpColours();
  Measure();
}

void CursesDisplay::SetUpColours() {
  enum class Mode { kMono, k8, k8Tight, k16 } mode = Mode::kMono;
  if (!ColourRefused() && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      mode = Mode::k16;
    } else if (COLORS >= 8) {
      mode = COLOR_PAIRS > 64 ? Mode::k8 : Mode::k8Tight;
    }
  }
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      short pair = 0;
      attr_t attrs = 0;
      switch (mode) {
        case Mode::k16:
          pair = static_cast<short>(1 + bg * 16 + fg);
          init_pair(pair, static_cast<short>(kAnsiOf[fg & 7] + (fg & 8)),
                    kAnsiOf[bg]);
          break;
        case Mode::k8:
        case Mode::k8Tight: {
          const int n = bg * 8 + (fg & 7);
          // With only 64 pairs, pair 0 (the terminal's own colours) stands
          // for light grey on black, the DOS default.
          pair = static_cast<short>(mode == Mode::k8 ? n + 1 : (n + 57) % 64);
          if (pair != 0) init_pair(pair, kAnsiOf[fg & 7], kAnsiOf[bg]);
          if (fg & 8) attrs |= A_BOLD;
          break;
        }
        case Mode::kMono:
          // The house style paints on blue, so blue is paper as black is:
          // only the other backgrounds (the selection bars, the top row)
          // are drawn reversed, and the bars stand out.
          if (fg & 8) attrs |= A_BOLD;
          if (bg > 1) attrs |= A_REVERSE;
          break;
      }
      for (int blink = 0; blink < 2; ++blink) {
        const int attr = fg | (bg << 4) | (blink << 7);
        looks_[attr].pair = pair;
        looks_[attr].attrs =
            static_cast<uint32_t>(attrs | (blink ? A_BLINK : 0));
      }
    }
  }
}

bool CursesDisplay::Measure() {
  int r = rows_;
  int c = cols_;
  if (!WindowSize(&r, &c)) {
    r = LINES;
    c = COLS;
  }
  const bool changed = r != rows_ || c != cols_;
  if (changed && started_ && rows_ > 0) ++size_changes_;
  rows_ = r;
  cols_ = c;
  if (started_ && (r != LINES || c != COLS)) resizeterm(r, c);
  return changed;
}

void CursesDisplay::Present(const CellScreen& screen) {
  if (ended_) return;
  bool all = false;
  if (!started_) {
    Start();
    all = true;
  }
  if (TakeResize() && Measure()) {
    clearok(curscr, TRUE);  // the terminal may have garbled what it showed
    all = true;
  }
  if (!Fits()) {
    WaitUntilFits();
    if (!Fits()) return;
    all = true;
  }
  if (screen.Rows() != shown_rows_) all = true;
  Draw(screen, all);
}

void CursesDisplay::WaitUntilFits() {
  ShowTooSmall();
  while (!break_seen_) {
    if (keys_.WaitForBreak(100)) {
      break_seen_ = true;
      return;
    }
    TakeResize();
    if (Measure()) {
      if (Fits()) {
        clearok(curscr, TRUE);
        return;
      }
      ShowTooSmall();
    }
  }
}

void CursesDisplay::ShowTooSmall() {
  erase();
  shown_rows_ = 0;  // the next Draw paints everything
  const std::string text = kTooSmall;
  const size_t width = static_cast<size_t>(std::max(cols_, 10));
  size_t start = 0;
  int row = 0;
  while (start < text.size() && row < std::max(rows_, 1)) {
    size_t end = std::min(text.size(), start + width);
    if (end < text.size()) {
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    mvaddnstr(row++, 0, text.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  curs_set(0);
  cursor_known_ = false;
  refresh();
}

void CursesDisplay::Draw(const CellScreen& screen, bool all) {
  const std::vector<Cell>& cells = screen.Cells();
  if (all) {
    erase();
    shown_.assign(cells.size(), Cell{});
    shown_rows_ = screen.Rows();
  }
  const int rows = std::min(screen.Rows(), rows_);
  const int cols = std::min(CellScreen::kCols, cols_);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const size_t i = static_cast<size_t>(r * CellScreen::kCols + c);
      if (!all && cells[i] == shown_[i]) continue;
      shown_[i] = cells[i];
      const wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(cells[i].ch)),
                              L'\0'};
      const Look& look = looks_[cells[i].attr];
      cchar_t cc;
      setcchar(&cc, wch, look.attrs, look.pair, nullptr);
      // The bottom right cell of a window exactly 80 wide reports an
      // error (the cursor cannot move past it), but the cell is drawn.
      mvadd_wch(r, c, &cc);
    }
  }
  const int cr = screen.CursorRow();
  const int ccol = screen.CursorCol();
  const bool visible = screen.CursorVisible() && cr >= 1 && cr <= rows &&
                       ccol >= 1 && ccol <= cols;
  if (!cursor_known_ || visible != cursor_shown_) {
    curs_set(visible ? 1 : 0);
    cursor_shown_ = visible;
    cursor_known_ = true;
  }
  if (visible) move(cr - 1, ccol - 1);
  refresh();
}

void CursesDisplay::Shutdown() {
  if (ended_) return;
  ended_ = true;
  RestoreTerminal();
}

void CursesDisplay::Bell() {
  if (started_ && !ended_) {
    beep();
  } else if (::isatty(STDOUT_FILENO) == 1) {
    const ssize_t ignored = ::write(STDOUT_FILENO, "\a", 1);
    (void)ignored;
  }
}

}  // namespace vx2
