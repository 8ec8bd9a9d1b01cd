/*
 * Reads environment variables and the working directory straight from the system on each call,
 * keeping nothing between calls.
 */
#include "platform/process_environment.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vx2 {

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string ProcessEnvironment::CurrentDir() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // ERANGE means the path did not fit: the buffer doubles from 4096 bytes up to 2 MiB before
    // giving up.
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  std::string dir = buf.data();
  // The root keeps its "/"; any other directory is given without one.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace vx2
