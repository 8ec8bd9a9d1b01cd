// The real screen: the cell buffer drawn on the terminal through ncursesw.
//
// - Curses starts at the first Present (console mode never starts it). It
//   needs a terminal on standard input and output whose TERM terminfo
//   knows and that can place the cursor. CheckTerminal, called before the
//   start-up, and the first Present refuse any other: "VEXA-II needs a
//   terminal for its full screen.", "... unknown terminal type foo ...",
//   "... TERM=dumb cannot." on standard error, and the program ends with
//   code 1 (ProgramExit).
// - CP437 bytes are drawn as their Unicode glyphs, DOS colours as curses
//   colours (16 when the terminal has them, else bright as bold), the
//   blink bit as blink. Without colours (a monochrome terminal, or
//   NO_COLOR set and not empty) attributes become bold, reverse and
//   normal. Only cells that changed since the last Present are sent. The
//   screen sits at the top left of a larger window.
// - A window smaller than 80 x 25 shows a plain request to enlarge it, and
//   Present waits until it is large enough, still watching for the break
//   key. A resize (SIGWINCH) is measured again and repainted whole.
#ifndef VX2_PLATFORM_CURSES_DISPLAY_H_
#define VX2_PLATFORM_CURSES_DISPLAY_H_

#include <cstdint>
#include <vector>

#include "platform/break_watch.h"
#include "platform/cell_screen.h"
#include "platform/display.h"

namespace vx2 {

class CursesDisplay : public Display {
 public:
  explicit CursesDisplay(BreakWatch& keys);
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  void CheckTerminal() override;
  bool CanShowRows(int rows) override;
  void Present(const CellScreen& screen) override;
  void Shutdown() override;
  void Bell() override;
  int SizeChanges() const override { return size_changes_; }

  // Whether the full screen was ever up (main then leaves the closing text
  // in the scrollback).
  bool WasStarted() const { return started_; }

 private:
  struct Look {
    uint32_t attrs = 0;  // curses attr_t
    short pair = 0;
  };

  void Start();
  void SetUpColours();
  // Measures the window again; true when its size changed.
  bool Measure();
  bool Fits() const { return cols_ >= CellScreen::kCols && rows_ >= 25; }
  void WaitUntilFits();
  void ShowTooSmall();
  void Draw(const CellScreen& screen, bool all);

  BreakWatch& keys_;
  bool started_ = false;
  bool ended_ = false;
  bool break_seen_ = false;  // the program is ending: no more waiting
  int rows_ = 0;
  int cols_ = 0;
  int size_changes_ = 0;
  Look looks_[256];
  std::vector<Cell> shown_;  // what the terminal shows, row by row
  int shown_rows_ = 0;
  bool cursor_shown_ = false;
  bool cursor_known_ = false;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_CURSES_DISPLAY_H_
