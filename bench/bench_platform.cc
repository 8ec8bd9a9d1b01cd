#include "bench_platform.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vx2::bench {

BenchApp::BenchApp()
    : app(Platform{screen, display, keys, clock, speaker, console, files,
                   env}) {
  app.set.clock = false;
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
  app.set.sound = false;
  // No one answers: a question takes its default instead of waiting for
  // ever.
  app.set.safety = false;
}

BenchDir::BenchDir() {
  const char* base = std::getenv("VX2_BENCH_DIR");
  std::string tmpl = std::string(base ? base : "/tmp") + "/vx2benchXXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const char* made = ::mkdtemp(buf.data());
  path_ = made ? made : "/tmp";
}

BenchDir::~BenchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

double TimeSequentialRead(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buf(1 << 20);
  volatile char sink = 0;
  ssize_t n;
  while ((n = ::read(fd, buf.data(), buf.size())) > 0) sink = sink ^ buf[0];
  ::close(fd);
  return Seconds(std::chrono::steady_clock::now() - start);
}

double TimeCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

void Figure(const std::string& name, double value) {
  std::printf("figure %s %.3f\n", name.c_str(), value);
  std::fflush(stdout);
}

double PeakRssMib() {
  struct rusage ru;
  ::getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

}  // namespace vx2::bench
