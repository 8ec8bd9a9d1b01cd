// Reading the payload of a menu or help block of the resource file: the
// block's own name is checked against the one asked for, and everything
// after it up to the end of the file comes back (the payload's records say
// where they end).
#ifndef VX2_UI_RESOURCE_BLOCK_H_
#define VX2_UI_RESOURCE_BLOCK_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2 {

struct App;

// The bytes after the block header of block `name` (lower case), read
// through the file layer in byte mode and closed again. False when the
// block is missing, the file cannot be opened or read, or the stored name
// (in lower case) differs. Read errors are reported under `operation`.
bool ReadResourceBlock(App& app, const std::string& name,
                       std::string_view operation, std::string* payload);

// Little readers over a payload that never run past its end: a missing
// byte reads as 0.
struct PayloadReader {
  std::string_view bytes;
  size_t at = 0;
  uint8_t Byte() {
    return at < bytes.size() ? static_cast<uint8_t>(bytes[at++])
                             : (++at, uint8_t{0});
  }
  uint16_t Word() {
    const uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  // n bytes, blank-padded where the payload ends early.
  std::string Text(size_t n) {
    std::string s;
    if (at < bytes.size()) s = std::string(bytes.substr(at, n));
    at += n;
    s.resize(n, ' ');
    return s;
  }
  bool Overrun() const { return at > bytes.size(); }
};

}  // namespace vx2

#endif  // VX2_UI_RESOURCE_BLOCK_H_
