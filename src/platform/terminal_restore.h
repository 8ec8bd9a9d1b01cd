// The one place that gives the terminal back, reached from every way out:
// the orderly shutdown, atexit, SIGTERM/SIGHUP/SIGINT (a second one of
// them), and the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
// SIGQUIT, SIGPIPE). It also carries the flags those signals leave for the
// program: an end was asked for, the window was resized.
#ifndef VX2_PLATFORM_TERMINAL_RESTORE_H_
#define VX2_PLATFORM_TERMINAL_RESTORE_H_

#include <string_view>

namespace vx2 {

// Installs the signal handlers and the atexit hook. Called once by main()
// before the key source and the display are made (curses then keeps its
// hands off SIGWINCH, SIGTERM and SIGINT).
void InstallTerminalSignalHandlers();

// Remembers the terminal modes of fd as they were at start; only the first
// call counts.
void RememberTerminalModes(int fd);

// The full screen is up (curses started): a restore from a signal handler
// writes `reset` (reset attributes, show the cursor, leave the alternate
// screen) before the modes. Off again after the orderly end.
void NoteFullScreen(bool active, std::string_view reset = {});

// The orderly restore: ends curses when it is up and puts the saved modes
// back. Safe to call more than once.
void RestoreTerminal();

// Whether SIGTERM, SIGHUP or SIGINT has arrived: the program is to end in
// order (the key source reports the break key).
bool EndRequested();

// Whether the window was resized since the last call (SIGWINCH).
bool TakeResize();

}  // namespace vx2

#endif  // VX2_PLATFORM_TERMINAL_RESTORE_H_
