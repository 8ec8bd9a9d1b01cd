// Installing and packaging: a Release build of its own, configured for a
// scratch prefix, installed there with `cmake --install`; both installed
// programs run from there on the demo BBS (the viewer in a real terminal,
// reading the installed VEXA2GUI.BIN); `cpack -G DEB` makes the Debian
// package from the same rules. A program of its own, with a time limit of
// its own: the first run compiles the program once more.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "check/check_helpers.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

namespace fs = std::filesystem;

const std::string kWork = std::string(VX2_BINARY_DIR) + "/install-check";
const std::string kBuild = kWork + "/build";
const std::string kPrefix = kWork + "/prefix";

// Runs a command line (words already quoted), output into the scratch.
ProgramRun Shell(const std::string& command, const std::string& scratch) {
  return RunProgram("sh", {"-c", command}, scratch);
}

class InstallCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir scratch;
    const int jobs = std::clamp<int>(
        static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    const std::string configure =
        Quoted(VX2_CMAKE) + " -S " + Quoted(VX2_SOURCE_DIR) + " -B " +
        Quoted(kBuild) +
        " -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX2_TESTS=OFF"
        " -DCMAKE_INSTALL_PREFIX=" +
        Quoted(kPrefix);
    const ProgramRun c = Shell(configure, scratch.path());
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    const ProgramRun b = Shell(
        Quoted(VX2_CMAKE) + " --build " + Quoted(kBuild) + " -j " +
            std::to_string(jobs) + " --target vexa2 vx2check vx2resources",
        scratch.path());
    ASSERT_EQ(b.status, 0) << b.out << b.err;
    fs::remove_all(kPrefix);
    const ProgramRun i = Shell(
        Quoted(VX2_CMAKE) + " --install " + Quoted(kBuild), scratch.path());
    ASSERT_EQ(i.status, 0) << i.out << i.err;
    installed_ = true;
  }

  void SetUp() override {
    if (!installed_) GTEST_SKIP() << "the install failed";
    ASSERT_TRUE(demo::BuildDemoBbs(demo_.path(), std::time(nullptr)).ok);
  }

  static bool installed_;
  TempDir demo_;
  TempDir scratch_;
};

bool InstallCheck::installed_ = false;

TEST_F(InstallCheck, EveryFileIsWhereItBelongs) {
  for (const char* file :
       {"bin/vexa2", "bin/vx2check", "share/vexa2/VEXA2GUI.BIN",
        "share/man/man1/vexa2.1", "share/man/man1/vx2check.1",
        "share/doc/vexa2/vx2check-json.md"}) {
    EXPECT_TRUE(fs::is_regular_file(kPrefix + "/" + file)) << file;
  }
  // The manual pages read without a warning.
  if (Shell("command -v groff", scratch_.path()).status == 0) {
    for (const char* page : {"vexa2.1", "vx2check.1"}) {
      const ProgramRun g =
          Shell("groff -man -Tutf8 -ww -z " +
                    Quoted(kPrefix + "/share/man/man1/" + page),
                scratch_.path());
      EXPECT_EQ(g.status, 0) << page;
      EXPECT_EQ(g.err, "") << page;
    }
  }
}

TEST_F(InstallCheck, TheInstalledCheckerChecksTheDemoBbs) {
  const ProgramRun text =
      RunProgram(kPrefix + "/bin/vx2check", {demo_.path()}, scratch_.path());
  // The demo BBS holds a compressed and a too small packet.
  EXPECT_EQ(text.status, 2) << text.err;
  EXPECT_NE(text.out.find("repairable BRIQnet          S17.HLD"),
            std::string::npos)
      << text.out;
  const ProgramRun json = RunProgram(kPrefix + "/bin/vx2check",
                                     {"--json", demo_.path()}, scratch_.path());
  EXPECT_EQ(json.status, 2);
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["paths"][0]["kind"], "bbs");
  EXPECT_GT(doc["summary"]["packets"].get<int>(), 10);
}

TEST_F(InstallCheck, TheInstalledViewerReadsItsInstalledResourceFile) {
  // The build's own copy is not there to fall back on (it is put back
  // for the package).
  const std::string built = kBuild + "/VEXA2GUI.BIN";
  fs::rename(built, built + ".away");
  struct PutBack {
    std::string file;
    ~PutBack() { fs::rename(file + ".away", file); }
  } put_back{built};
  // Without a terminal the viewer stops after its console lines, which
  // name the resource file it read.
  const ProgramRun console =
      RunProgram(kPrefix + "/bin/vexa2", {}, scratch_.path(), demo_.path());
  EXPECT_NE(
      console.out.find("Reading " + kPrefix + "/share/vexa2/VEXA2GUI.BIN"),
      std::string::npos)
      << console.out;

  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(kPrefix + "/bin/vexa2", demo_.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select packet"));
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit to DOS?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(InstallCheck, TheDebianPackageHoldsTheSameFiles) {
  const ProgramRun pack =
      Shell("cd " + Quoted(kBuild) + " && " + Quoted(VX2_CPACK) + " -G DEB",
            scratch_.path());
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  std::string deb;
  for (const auto& e : fs::directory_iterator(kBuild)) {
    if (e.path().extension() == ".deb") deb = e.path().string();
  }
  ASSERT_FALSE(deb.empty());
  const ProgramRun contents =
      RunProgram("dpkg-deb", {"-c", deb}, scratch_.path());
  ASSERT_EQ(contents.status, 0) << contents.err;
  for (const char* file :
       {"/bin/vexa2", "/bin/vx2check", "/share/vexa2/VEXA2GUI.BIN",
        "/share/man/man1/vx2check.1", "/share/man/man1/vexa2.1"}) {
    EXPECT_NE(contents.out.find("." + kPrefix + file), std::string::npos)
        << file << "\n"
        << contents.out;
  }
  const ProgramRun depends = RunProgram(
      "dpkg-deb", {"-f", deb, "Package", "Depends"}, scratch_.path());
  EXPECT_NE(depends.out.find("Package: vexa2"), std::string::npos)
      << depends.out;
  EXPECT_NE(depends.out.find("libncursesw6"), std::string::npos) << depends.out;
}

}  // namespace
}  // namespace vx2::test
