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

// The orderly end: closes every file, deletes the item index file of the
// loaded packet and this instance's temporary file, restores the start-up
// row count and draws the closing box when asked to, and ends with code 0.
[[noreturn]] void ExitProg(App& app, bool restore_screen);

// Ends at once with a code, without the clean-up (the two fatal start-up
// failures, and a failure inside the error report).
[[noreturn]] void EndProgram(int code);

// Ends the program when the key is a break key (Ctrl+Break, Ctrl+F5).
void CheckBreak(App& app, const std::string& key);

}  // namespace vx2

#endif  // VX2_UI_EXIT_H_
