// What the file-reading fuzz targets share: a private scratch directory per
// input, file services that refuse (and remember) every change outside it,
// keys from the input followed by keys that leave any view, and a whole
// program state on these stand-ins whose start directory is the scratch
// directory. A target's process never ends: the program's own end
// (ExitProg, which throws ProgramExit) is caught by the target.
#ifndef VX2_FUZZ_FUZZ_RIG_H_
#define VX2_FUZZ_FUZZ_RIG_H_

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_parts.h"
#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"
#include "quiet_platform.h"
#include "ui/app.h"
#include "ui/exit.h"

namespace vx2::fuzz {

// A failed check: false, and with VX2_FUZZ_WHY set in the environment
// its reason on standard error, for looking into an input found.
inline bool Fail(const char* why) {
  if (std::getenv("VX2_FUZZ_WHY") != nullptr) {
    std::fprintf(stderr, "fuzz: %s\n", why);
  }
  return false;
}

// A directory of its own under the temporary directory, removed with
// everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string tmpl = Base() + "/vx2fuzzXXXXXX";
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool Made() const { return !path_.empty(); }
  // Without a trailing "/".
  const std::string& path() const { return path_; }
  // Writes a file at a path relative to the directory ("/" separated),
  // making the directories on the way.
  void Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path p = std::filesystem::path(path_) / name;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path_) / name, ec);
  }
  // The names of every file below the directory, relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) {
        names.push_back(
            std::filesystem::relative(it->path(), path_, ec).string());
      }
    }
    return names;
  }

 private:
  // TMPDIR when set; else memory where the system offers it (the writes
  // that replace files flush to the disk, which costs more than the whole
  // run), else /tmp.
  static std::string Base() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') return tmp;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) &&
        ::access("/dev/shm", W_OK) == 0) {
      return "/dev/shm";
    }
    return "/tmp";
  }

  std::string path_;
};

// The process runs in a directory while this lives, and goes back to the
// one it ran in before.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    std::error_code ec;
    before_ = std::filesystem::current_path(ec);
    if (!ec) std::filesystem::current_path(dir, ec);
  }
  ~InDirectory() {
    std::error_code ec;
    if (!before_.empty()) std::filesystem::current_path(before_, ec);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path before_;
};

// The real files, except that nothing outside one directory may be
// created, written, deleted or renamed: such a call is refused and
// remembered.
class ConfinedFiles : public FileServices {
 public:
  explicit ConfinedFiles(std::string root) : root_(Normal(root)) {}

  int Open(const OpenRequest& request,
           std::unique_ptr<PlatformFile>* file) override {
    const bool changes = request.access != FileAccess::kRead ||
                         request.create || request.truncate ||
                         request.exclusive;
    if (changes && !Inside(request.path)) return Refuse(request.path);
    return real_.Open(request, file);
  }
  std::string Resolve(const std::string& path) override {
    return real_.Resolve(path);
  }
  std::vector<std::string> List(const std::string& dir,
                                const std::string& mask) override {
    return real_.List(dir, mask);
  }
  int Delete(const std::string& path) override {
    if (!Inside(path)) return Refuse(path);
    return real_.Delete(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (!Inside(from)) return Refuse(from);
    if (!Inside(to)) return Refuse(to);
    return real_.Rename(from, to);
  }
  bool DirExists(const std::string& dir) override {
    return real_.DirExists(dir);
  }
  int64_t FreeBytes(const std::string& dir) override {
    return real_.FreeBytes(dir);
  }
  int SyncDir(const std::string& dir) override { return real_.SyncDir(dir); }
  bool SharingAvailable() override { return real_.SharingAvailable(); }
  FileKey KeyOf(const std::string& path) override { return real_.KeyOf(path); }

  // The first path a change was refused for; "" when none was.
  const std::string& refused() const { return refused_; }

 private:
  static std::string Normal(const std::string& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).lexically_normal().string();
  }
  bool Inside(const std::string& path) const {
    const std::string p = Normal(path);
    return p.size() > root_.size() && p.compare(0, root_.size(), root_) == 0 &&
           p[root_.size()] == '/';
  }
  int Refuse(const std::string& path) {
    if (refused_.empty()) refused_ = path.empty() ? "(empty name)" : path;
    return err::kPermissionDenied;
  }

  PosixFileServices real_;
  std::string root_;
  std::string refused_;
};

// A fixed environment: no variables, the scratch directory as the current
// directory.
class FixedEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) override {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::string CurrentDir() override { return cwd; }
  std::map<std::string, std::string> vars;
  std::string cwd;
};

// The keys of the input first; then, to a view that waits for a key, a
// round of keys that leaves every view (ESC, which also closes an open
// menu, and now and then the space bar, Enter or "N" for the views and
// questions that end on them), over and over; after `patience` such keys the
// break key, which ends the program: a view that would not let go of the
// keyboard shows as an end the target did not expect.
class FuzzKeys : public KeySource {
 public:
  explicit FuzzKeys(Clock& clock) : clock_(clock) {}
  std::string Poll(int wait_ms) override {
    if (at_ < script_.size()) return Next();
    // A look at the keyboard between two steps of work finds nothing, and
    // the keys come at a person's pace: a pause that swallows keys
    // swallows few.
    if (wait_ms == 0) return std::string();
    const int64_t now = clock_.NowMs();
    if (now < next_key_ms_) return std::string();
    next_key_ms_ = now + kKeyIntervalMs;
    if (leaving_ >= patience) {
      ++breaks;
      return BreakKey();
    }
    // Mostly ESC, so that nested views are left one after the other
    // whatever key a view took before.
    static const char* const kLeave[] = {"\x1b", "\x1b", "\x1b", "\x1b", " ",
                                         "\x1b", "\x1b", "\x1b", "\x1b", "\r",
                                         "\x1b", "\x1b", "\x1b", "\x1b", "N"};
    return kLeave[leaving_++ % std::size(kLeave)];
  }
  // The script: each byte a key, except that byte 0 takes the next byte as
  // the scan code of an extended key (never the break key).
  void SetScript(std::string_view script) {
    script_ = std::string(script);
    at_ = 0;
    leaving_ = 0;
  }
  int patience = 2000;
  int breaks = 0;

 private:
  std::string Next() {
    const char c = script_[at_++];
    if (c != '\0') return std::string(1, c);
    if (at_ >= script_.size()) return " ";
    const uint8_t scan = static_cast<uint8_t>(script_[at_++]);
    return scan == 0 || scan == 98 ? " " : ExtKey(scan);
  }
  static constexpr int64_t kKeyIntervalMs = 100;
  Clock& clock_;
  std::string script_;
  size_t at_ = 0;
  int leaving_ = 0;
  int64_t next_key_ms_ = 0;
};

// A whole program state on quiet stand-ins, started in a scratch directory
// of its own, full screen (out of console mode) unless told otherwise.
struct FuzzApp {
  explicit FuzzApp(int rows = 25)
      : files(scratch.path()),
        screen(rows),
        keys(clock),
        app(Platform{screen, display, keys, clock, speaker, console, files,
                     env}) {
    env.cwd = scratch.path();
    app.start.start_dir = scratch.path();
    app.set.clock = false;
    app.pkt.dir = scratch.path() + "/";
    app.host.temp_dir = scratch.path() + "/";
    app.host.data_dir = scratch.path() + "/";
    app.host.gfiles_dir = scratch.path() + "/";
    app.scr.console_mode = false;
    app.scr.main_on_display = true;
  }
  // Whatever the run did, it changed nothing outside the scratch directory.
  bool StayedInside() const { return files.refused().empty(); }

  Scratch scratch;
  ConfinedFiles files;
  CellScreen screen;
  quiet::CountingDisplay display;
  quiet::SteppingClock clock;
  FuzzKeys keys;
  quiet::CountingSpeaker speaker;
  quiet::SilentConsole console;
  FixedEnvironment env;
  App app;
};

// Runs views on the input: `run` returns the verdict of its own checks. An
// end of the program meanwhile fails (a view that kept the keyboard until
// the key script broke off, or any other end), and so does a file changed
// outside the scratch directory.
template <typename Run>
bool RunViews(FuzzApp& f, Run run) {
  try {
    if (!run()) return false;
  } catch (const ProgramExit&) {
    return Fail(f.keys.breaks > 0 ? "a view kept the keyboard"
                                  : "the program ended");
  }
  if (!f.StayedInside()) return Fail("a file outside was changed");
  return true;
}

}  // namespace vx2::fuzz

#endif  // VX2_FUZZ_FUZZ_RIG_H_
