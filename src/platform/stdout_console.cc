/*
 * Turns CP437 bytes into UTF-8 and pushes the result to a file descriptor, looping until all of it
 * is written or the descriptor fails.
 */
#include "platform/stdout_console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace vx2 {

std::string ConsoleUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      out.push_back(c);
    } else {
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

void StdoutConsole::Write(std::string_view text) {
  const std::string out = ConsoleUtf8(text);
  size_t done = 0;
  while (done < out.size()) {
    // A write may take only part of the text, so the next one starts at the first unsent byte.
    const ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // standard output is gone: nothing to tell anyone
    }
  }
}

}  // namespace vx2
