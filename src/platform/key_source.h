// Where keys come from: the terminal's bytes decoded into DOS key text in
// the program, a script in tests.
#ifndef VX2_PLATFORM_KEY_SOURCE_H_
#define VX2_PLATFORM_KEY_SOURCE_H_

#include <string>

namespace vx2 {

// DOS key text: one character for an ordinary key, character 0 followed by
// the scan code for an extended key.
inline std::string ExtKey(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
// The break key (Ctrl+Break; Ctrl+C on the terminal) as the keyboard
// reports it.
inline std::string BreakKey() { return std::string(2, '\0'); }

class KeySource {
 public:
  virtual ~KeySource() = default;
  // One key if one is waiting or arrives within wait_ms, else "". The
  // program polls; it never blocks longer than wait_ms here.
  virtual std::string Poll(int wait_ms) = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_KEY_SOURCE_H_
