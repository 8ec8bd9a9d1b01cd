// The program's run from the command tail to the end: the switches, the
// console lines, Init and the browser.
#ifndef VX2_STARTUP_ENTRY_H_
#define VX2_STARTUP_ENTRY_H_

#include <string>

namespace vx2 {

struct App;

// Runs the program on an App whose platform is set up. Returns normally
// only when the browser returns; every end goes through ProgramExit.
void RunProgram(App& app, const std::string& command_tail);

}  // namespace vx2

#endif  // VX2_STARTUP_ENTRY_H_
