/*
 * Hands out scripted keys by counting polls, without sleeping, and splits captured console output
 * into lines.
 */
#include "support/test_platform.h"

namespace vx2::test {

std::string ScriptedKeys::Poll(int) {
  if (keys_.empty()) {
    if (++empty_polls_ > patience) throw KeysExhausted();
    return std::string();
  }
  empty_polls_ = 0;
  // With delay 2, two polls come back empty and the third gives the key.
  if (keys_.front().delay > 0) {
    --keys_.front().delay;
    return std::string();
  }
  std::string key = keys_.front().key;
  keys_.pop_front();
  // The key is already off the queue, so Pending() no longer counts it.
  if (before_key) before_key(key);
  return key;
}

void ScriptedKeys::Type(const std::string& text) {
  for (char c : text) keys_.push_back({std::string(1, c), 0});
}

void ScriptedKeys::KeyAfter(int polls, const std::string& key) {
  keys_.push_back({key, polls});
}

std::vector<std::string> CapturedConsole::Lines() const {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : out) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

}  // namespace vx2::test
