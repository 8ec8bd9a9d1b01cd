#include "support/test_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx2::test {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/vx2testXXXXXX";
  const char* made = ::mkdtemp(tmpl);
  path_ = made != nullptr ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(
      std::filesystem::path(File(name)).parent_path());
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(const std::string& name,
                    const std::vector<uint8_t>& bytes) const {
  Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened gives an empty string.
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(File(name));
}

TestApp::TestApp()
    : app(Platform{screen, display, keys, clock, speaker, console, files,
                   env}) {
  env.cwd = dir.path();
  app.start.start_dir = dir.path();
  app.set.clock = false;  // tests that check the clock turn it on
}

std::string TestApp::Text(int row, int col, int count) const {
  // Columns count from 1: col 5 with count 10 takes offsets 4 to 13.
  return screen.RowText(row).substr(static_cast<size_t>(col - 1),
                                    static_cast<size_t>(count));
}

void TestApp::FullScreen() {
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
}

}  // namespace vx2::test
