// The end of the program. Ending never calls exit() deep inside: it unwinds
// with a ProgramExit to main(), which gives the terminal back and returns
// the code.
#ifndef VX2_UI_EXIT_H_
#define VX2_UI_EXIT_H_

#include <string>

namespace vx2 {

struct App;

struct ProgramExit {
  int code = 0;
};

// The exit statuses: an orderly end; a start that failed (a missing
// directory or required file, no usable terminal); a wrong command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The orderly end: closes every file, deletes the item index file of the
// loaded packet and this instance's temporary file, restores the start-up
// row count and draws the closing box when asked to, and ends with `code`.
[[noreturn]] void ExitProg(App& app, bool restore_screen, int code = kExitOk);

// Ends at once with a code, without the clean-up (the two fatal start-up
// failures, and a failure inside the error report).
[[noreturn]] void EndProgram(int code);

// Ends the program when the key is a break key (Ctrl+Break, Ctrl+F5).
void CheckBreak(App& app, const std::string& key);

}  // namespace vx2

#endif  // VX2_UI_EXIT_H_
