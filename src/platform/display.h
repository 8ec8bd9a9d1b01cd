// The real screen behind the cell buffer: a terminal (through curses) in the
// program, a recording stand-in in tests.
#ifndef VX2_PLATFORM_DISPLAY_H_
#define VX2_PLATFORM_DISPLAY_H_

#include "platform/cell_screen.h"

namespace vx2 {

class Display {
 public:
  virtual ~Display() = default;
  // Called before the start-up reads its files: ends the program
  // (ProgramExit 1, the reason said plainly) when no full screen can be had
  // here, so that the sysop learns it at once. A stand-in always has one.
  virtual void CheckTerminal() {}
  // Whether a text mode of this many rows fits (80 columns and the rows).
  virtual bool CanShowRows(int rows) = 0;
  // Pushes the cells that changed since the last call. The first call
  // leaves console mode and takes the terminal over.
  virtual void Present(const CellScreen& screen) = 0;
  // Gives the terminal back (orderly exit); safe to call more than once.
  virtual void Shutdown() = 0;
  // Rings the terminal bell once.
  virtual void Bell() = 0;
  // How many times the window's size has changed so far: the program
  // measures the row counts that fit again when this moves.
  virtual int SizeChanges() const = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_DISPLAY_H_
