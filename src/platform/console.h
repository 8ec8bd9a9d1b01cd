// Standard output for the console lines written before the full screen is
// up. Text is CP437; the real console converts it for the terminal.
#ifndef VX2_PLATFORM_CONSOLE_H_
#define VX2_PLATFORM_CONSOLE_H_

#include <string_view>

namespace vx2 {

class Console {
 public:
  virtual ~Console() = default;
  // Writes the bytes as they are (line ends included by the caller).
  virtual void Write(std::string_view text) = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_CONSOLE_H_
