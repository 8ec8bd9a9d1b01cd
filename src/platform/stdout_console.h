// The console of console mode: CP437 text written to standard output as
// UTF-8, at once (no buffering), so a line is on the screen before the
// program pauses.
#ifndef VX2_PLATFORM_STDOUT_CONSOLE_H_
#define VX2_PLATFORM_STDOUT_CONSOLE_H_

#include <string>
#include <string_view>

#include "platform/console.h"

namespace vx2 {

class StdoutConsole : public Console {
 public:
  explicit StdoutConsole(int fd = 1) : fd_(fd) {}
  void Write(std::string_view text) override;

 private:
  int fd_;
};

// The UTF-8 form of console text: line ends, carriage returns and tabs
// stay what they are; every other byte, control codes included, becomes
// its PC glyph, so no text can drive the terminal.
std::string ConsoleUtf8(std::string_view text);

}  // namespace vx2

#endif  // VX2_PLATFORM_STDOUT_CONSOLE_H_
