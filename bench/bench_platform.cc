/*
 * Implements the helpers that the benchmarks share. A benchmark builds its input with the packet
 * writers inside a temporary directory, loads it through the pre-scan where it needs one, times
 * its work and prints the result as a figure. The timers read the steady clock and return seconds,
 * so one of them can be the body of a BestOf round. Environment variables choose the directory,
 * whether it is kept, and the packet size.
 */
#include "bench_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/file_access.h"
#include "packet/scan.h"

extern char** environ;

namespace vx2::bench {

// The app member is declared last in BenchApp, so the screen, clock and other services handed to
// it here are already constructed.
BenchApp::BenchApp()
    : app(Platform{screen, display, keys, clock, speaker, console, files,
                   env}) {
  app.set.clock = false;
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
  app.set.sound = false;
  app.set.safety = false;
}

BenchDir::BenchDir() {
  const char* base = std::getenv("VX2_BENCH_DIR");
  std::string tmpl = std::string(base ? base : "/tmp") + "/vx2benchXXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable copy with its own
  // terminating null.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  const char* made = ::mkdtemp(buf.data());
  path_ = made ? made : "/tmp";
}

BenchDir::~BenchDir() {
  if (std::getenv("VX2_BENCH_KEEP") != nullptr) {
    std::fprintf(stderr, "kept %s\n", path_.c_str());
    return;
  }
  // The error_code overload reports a failed removal without throwing, which matters inside a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int64_t PacketMib() {
  const char* mib = std::getenv("VX2_BENCH_MIB");
  return mib != nullptr ? std::atoll(mib) : 256;
}

double TimeIt(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return Seconds(std::chrono::steady_clock::now() - start);
}

double BestOf(int runs, const std::function<double()>& once) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) best = std::min(best, once());
  return best;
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

double TimeCommand(const std::vector<std::string>& argv) {
  // The pointers borrow the strings in argv, which outlive the call; the list must end with a null
  // pointer.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  // The clock starts before the spawn, so process start-up is part of the measured time.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int e =
      posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double t = Seconds(std::chrono::steady_clock::now() - start);
  // grep's "no match" is status 1; anything above that is a failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return t;
}

int64_t WriteItems(std::ostream& out, int64_t bytes, int64_t max_items,
                   const std::function<fixture::Item(int64_t)>& make) {
  int64_t written = 0, items = 0;
  // Both limits are tested before an item is made, so the last one is written whole: with a limit
  // of 1000 bytes and items of 400, three go out, 1200 bytes in all.
  while (written < bytes && items < max_items) {
    const fixture::Bytes b = make(items).Encode();
    out.write(reinterpret_cast<const char*>(b.data()),
              static_cast<std::streamsize>(b.size()));
    written += static_cast<int64_t>(b.size());
    ++items;
  }
  return items;
}

int64_t WritePacket(const std::string& path, int64_t bytes, int64_t max_items,
                    const std::function<fixture::Item(int64_t)>& make) {
  std::ofstream out(path, std::ios::binary);
  return WriteItems(out, bytes, max_items, make);
}

bool ScanPacket(BenchApp& b, const std::string& dir, const std::string& file) {
  b.app.host.temp_dir = dir;
  b.app.host.sharing = true;
  b.app.set.auto_repair = AutoRepair::kYes;
  b.app.pkt.dir = dir;
  b.app.pkt.file = file;
  // Only a zero node number is replaced; one the benchmark has already set stays.
  if (b.app.pkt.host_node == 0) b.app.pkt.host_node = 1;
  if (Scan(b.app, dir, file)) return true;
  std::fprintf(stderr, "pre-scan of %s failed\n", file.c_str());
  return false;
}

void CloseScanned(App& app) {
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = app.pkt.index_fn = 0;
}

double TimeCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  // A failing command is reported but its time is still returned, unlike the argument-list
  // overload, which returns -1.
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

void Figure(const std::string& name, double value) {
  std::printf("figure %s %.3f\n", name.c_str(), value);
  std::fflush(stdout);
}

double PeakRssBytes() {
  struct rusage ru;
  ::getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in KiB, so 2048 becomes 2097152 bytes.
  return static_cast<double>(ru.ru_maxrss) * 1024.0;
}

}  // namespace vx2::bench
