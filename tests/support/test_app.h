// A whole program state on test stand-ins, in a fresh temporary directory.
#ifndef VX2_TESTS_SUPPORT_TEST_APP_H_
#define VX2_TESTS_SUPPORT_TEST_APP_H_

#include <string>
#include <vector>

#include "platform/posix_file_services.h"
#include "support/faulty_files.h"
#include "support/test_platform.h"
#include "ui/app.h"

namespace vx2::test {

// A directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The directory, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string File(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

struct TestApp {
  TestApp();
  // The characters of a screen row from col, count cells.
  std::string Text(int row, int col = 1, int count = 80) const;
  Cell At(int row, int col) const { return screen.At(row, col); }
  // Leaves console mode as the first paint of the browser screen does.
  void FullScreen();

  TempDir dir;
  CellScreen screen;
  TestDisplay display;
  ScriptedKeys keys;
  TestClock clock;
  RecordingSpeaker speaker;
  CapturedConsole console;
  FaultyFiles files;  // the real files unless a test injects faults
  TestEnvironment env;
  App app;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_TEST_APP_H_
