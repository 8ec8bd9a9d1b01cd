#include "check/headless.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vx2::check {

std::string AnswerKeys::Poll(int wait_ms) {
  if (wait_ms <= 0) return std::string();
  // The key comes a little before the wait is over; a pause that keys do
  // not end still lasts its time, polling a little more often.
  std::this_thread::sleep_for(
      std::chrono::milliseconds(std::min(wait_ms, kKeyAfterMs)));
  return "Y";
}

void KeptConsole::Write(std::string_view text) {
  for (char c : text) {
    if (c == '\r') {
      // The rest of the line is written anew.
      const size_t start = text_.rfind('\n');
      text_.resize(start == std::string::npos ? 0 : start + 1);
    } else {
      text_.push_back(c);
    }
  }
}

std::vector<std::string> KeptConsole::Lines() const {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text_.size()) {
    size_t end = text_.find('\n', at);
    if (end == std::string::npos) end = text_.size();
    lines.push_back(text_.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string KeptConsole::LastError() const {
  const std::vector<std::string> lines = Lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const size_t at = it->find("Error: ");
    if (at != std::string::npos) return it->substr(at + 7);
  }
  return std::string();
}

}  // namespace vx2::check
