// Installing and packaging, from two Release builds of their own made side
// by side: one configured for a scratch prefix and installed there with
// `cmake --install` (both programs run from there on the demo BBS, the
// viewer in a real terminal reading the installed VEXA2GUI.BIN), one for
// /usr, from which `cpack -G DEB` makes the Debian package. The package is
// checked by lintian, hardened and stripped, and unpacked into a scratch
// root (dpkg -x): its programs, manual pages and systemd units are run and
// verified from there. A program of its own, with a time limit of its own:
// the first run compiles the program twice more.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "check/check_helpers.h"
#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

namespace fs = std::filesystem;

const std::string kWork = std::string(VX2_BINARY_DIR) + "/install-check";
const std::string kBuild = kWork + "/build";
const std::string kPrefix = kWork + "/prefix";
const std::string kPackageBuild = kWork + "/package";
const std::string kRoot = kWork + "/root";

// Runs a command line (words already quoted), output into the scratch.
ProgramRun Shell(const std::string& command, const std::string& scratch) {
  return RunProgram("sh", {"-c", command}, scratch);
}

bool Have(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) ==
         0;
}

// Configures and builds what is installed, for a prefix; "" or what failed.
std::string Build(const std::string& build, const std::string& prefix,
                  int jobs) {
  TempDir scratch;
  const ProgramRun c =
      Shell(Quoted(VX2_CMAKE) + " -S " + Quoted(VX2_SOURCE_DIR) + " -B " +
                Quoted(build) +
                " -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX2_TESTS=OFF"
                " -DCMAKE_INSTALL_PREFIX=" +
                Quoted(prefix),
            scratch.path());
  if (c.status != 0) return c.out + c.err;
  const ProgramRun b =
      Shell(Quoted(VX2_CMAKE) + " --build " + Quoted(build) + " -j " +
                std::to_string(jobs) +
                " --target vexa2 vx2check vx2resources vx2packagefiles",
            scratch.path());
  return b.status == 0 ? "" : b.out + b.err;
}

class InstallCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir scratch;
    const int jobs = std::clamp<int>(
        static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
    auto installed =
        std::async(std::launch::async, Build, kBuild, kPrefix, jobs);
    const std::string packaged = Build(kPackageBuild, "/usr", jobs);
    const std::string built = installed.get();
    ASSERT_EQ(built, "");
    ASSERT_EQ(packaged, "");
    fs::remove_all(kPrefix);
    const ProgramRun i = Shell(
        Quoted(VX2_CMAKE) + " --install " + Quoted(kBuild), scratch.path());
    ASSERT_EQ(i.status, 0) << i.out << i.err;
    installed_ = true;

    for (const auto& e : fs::directory_iterator(kPackageBuild)) {
      if (e.path().extension() == ".deb") fs::remove(e.path());
    }
    const ProgramRun pack = Shell(
        "cd " + Quoted(kPackageBuild) + " && " + Quoted(VX2_CPACK) + " -G DEB",
        scratch.path());
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    for (const auto& e : fs::directory_iterator(kPackageBuild)) {
      if (e.path().extension() == ".deb") deb_ = e.path().string();
    }
    ASSERT_FALSE(deb_.empty());
    fs::remove_all(kRoot);
    const ProgramRun x =
        RunProgram("dpkg", {"-x", deb_, kRoot}, scratch.path());
    ASSERT_EQ(x.status, 0) << x.err;
  }

  void SetUp() override {
    if (!installed_) GTEST_SKIP() << "the install failed";
    ASSERT_TRUE(demo::BuildDemoBbs(demo_.path(), std::time(nullptr)).ok);
  }

  static bool installed_;
  static std::string deb_;
  TempDir demo_;
  TempDir scratch_;
};

bool InstallCheck::installed_ = false;
std::string InstallCheck::deb_;

const char* const kInstalledFiles[] = {
    "bin/vexa2",
    "bin/vx2check",
    "share/vexa2/VEXA2GUI.BIN",
    "share/vexa2/VX2V111.DOC",
    "share/man/man1/vexa2.1.gz",
    "share/man/man1/vx2check.1.gz",
    "share/doc/vexa2/vx2check-json.md",
    "share/doc/vexa2/copyright",
    "share/doc/vexa2/changelog.gz",
    "share/doc/vexa2/examples/vexa2-section.ini",
    "lib/systemd/system/vx2check.service",
    "lib/systemd/system/vx2check.timer",
};

// The manual pages as man shows them, without a warning.
void ExpectCleanManualPages(const std::string& man1,
                            const std::string& scratch) {
  if (!Have("man")) {
    ADD_FAILURE() << "man is not installed (Debian's man-db)";
    return;
  }
  for (const char* page : {"vexa2.1.gz", "vx2check.1.gz"}) {
    const ProgramRun m = Shell(
        "MANWIDTH=80 man --warnings -l " + Quoted(man1 + "/" + page), scratch);
    EXPECT_EQ(m.status, 0) << page;
    EXPECT_EQ(m.err, "") << page;
    EXPECT_NE(m.out.find("EXIT STATUS"), std::string::npos) << page;
  }
}

TEST_F(InstallCheck, EveryFileIsWhereItBelongs) {
  for (const char* file : kInstalledFiles) {
    EXPECT_TRUE(fs::is_regular_file(kPrefix + "/" + file)) << file;
  }
  EXPECT_TRUE(fs::is_regular_file(kPrefix + "/etc/default/vx2check"));
  ExpectCleanManualPages(kPrefix + "/share/man/man1", scratch_.path());
  // The user manual the help screen names is the viewer's manual page.
  const std::string manual = ReadAll(kPrefix + "/share/vexa2/VX2V111.DOC");
  for (const char* text :
       {"EXIT STATUS", "NO_COLOR", "ESCDELAY", "--help", "/PATH=directory"}) {
    EXPECT_NE(manual.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(manual.find('\b'), std::string::npos);  // no overstriking
  EXPECT_EQ(manual.find('\033'), std::string::npos);
  // The units run what was installed.
  EXPECT_NE(ReadAll(kPrefix + "/lib/systemd/system/vx2check.service")
                .find("ExecStart=" + kPrefix + "/bin/vx2check "),
            std::string::npos);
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
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  // The build's own copy is not there to fall back on.
  const std::string built = kBuild + "/VEXA2GUI.BIN";
  fs::rename(built, built + ".away");
  struct PutBack {
    std::string file;
    ~PutBack() { fs::rename(file + ".away", file); }
  } put_back{built};
  TmuxSession tmux;
  // Wide, so that the long path of the scratch prefix fits on one line.
  ASSERT_TRUE(tmux.Start(kPrefix + "/bin/vexa2", demo_.path(), 200, 25));
  ExitFromThePacketList(tmux);
  // Back on the terminal's own screen, the start-up lines name the
  // resource file that was read.
  EXPECT_NE(
      tmux.Screen().find("Reading " + kPrefix + "/share/vexa2/VEXA2GUI.BIN"),
      std::string::npos)
      << tmux.Screen();
}

TEST_F(InstallCheck, LintianFindsNoErrorOrWarningInThePackage) {
  if (!Have("lintian")) {
    FAIL() << "lintian is not installed; scripts/deps.sh installs it";
  }
  const ProgramRun lint = RunProgram(
      "lintian", {"--fail-on", "error,warning", deb_}, scratch_.path());
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  for (const char* level : {"E: ", "W: "}) {
    EXPECT_EQ(lint.out.find(level), std::string::npos) << lint.out;
  }
  const ProgramRun fields = RunProgram(
      "dpkg-deb",
      {"-f", deb_, "Package", "Depends", "Maintainer", "Description"},
      scratch_.path());
  EXPECT_NE(fields.out.find("Package: vexa2"), std::string::npos);
  EXPECT_NE(fields.out.find("libncursesw6"), std::string::npos) << fields.out;
  EXPECT_EQ(fields.out.find("localhost"), std::string::npos) << fields.out;
}

// The programs as Debian's build flags make them: position-independent,
// relocations read-only and bound at start, a stack protector, the
// fortified C library calls; and stripped.
TEST_F(InstallCheck, ThePackagedProgramsAreHardenedAndStripped) {
  for (const char* program : {"vexa2", "vx2check"}) {
    SCOPED_TRACE(program);
    const std::string path = kRoot + "/usr/bin/" + program;
    const ProgramRun headers = RunProgram(
        "readelf", {"-W", "-h", "-l", "-d", "-S", path}, scratch_.path());
    ASSERT_EQ(headers.status, 0) << headers.err;
    EXPECT_NE(headers.out.find("DYN (Position-Independent Executable"),
              std::string::npos);
    EXPECT_NE(headers.out.find("GNU_RELRO"), std::string::npos);
    EXPECT_NE(headers.out.find("BIND_NOW"), std::string::npos);
    EXPECT_EQ(headers.out.find(".symtab"), std::string::npos);
    EXPECT_EQ(headers.out.find(".debug_info"), std::string::npos);
    const ProgramRun symbols =
        RunProgram("readelf", {"-W", "--dyn-syms", path}, scratch_.path());
    EXPECT_NE(symbols.out.find("__stack_chk_fail"), std::string::npos);
    EXPECT_NE(symbols.out.find("_chk@"), std::string::npos)
        << "no fortified call";
  }
}

TEST_F(InstallCheck, TheUnpackedPackageRunsFromItsRoot) {
  for (const char* file : kInstalledFiles) {
    EXPECT_TRUE(fs::is_regular_file(kRoot + "/usr/" + file)) << file;
  }
  const std::string bin = kRoot + "/usr/bin/";
  const ProgramRun version =
      RunProgram(bin + "vx2check", {"--version"}, scratch_.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("vx2check 1.11"), std::string::npos);
  const ProgramRun check =
      RunProgram(bin + "vx2check",
                 {"--prometheus", scratch_.File("vx2check.prom"), demo_.path()},
                 scratch_.path());
  EXPECT_EQ(check.status, 2) << check.err;
  EXPECT_NE(ReadAll(scratch_.File("vx2check.prom"))
                .find("vx2check_run_exit_status 2"),
            std::string::npos);
  const ProgramRun help =
      RunProgram(bin + "vexa2", {"--help"}, scratch_.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos) << help.out;
  ExpectCleanManualPages(kRoot + "/usr/share/man/man1", scratch_.path());

  // The packaged viewer on the demo BBS, with the packaged resource file
  // in the BBS directory (the /usr copy it looks for is not installed).
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  fs::copy_file(kRoot + "/usr/share/vexa2/VEXA2GUI.BIN",
                demo_.File("VEXA2GUI.BIN"));
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(bin + "vexa2", demo_.path(), 80, 25));
  ExitFromThePacketList(tmux);
}

// systemd-analyze verify on the units where the package puts them. It
// needs the units they depend on and the programs they run inside the
// root it is given: stand-ins for the targets and the shell go beside the
// package's files.
TEST_F(InstallCheck, TheUnitsPassSystemdAnalyzeVerify) {
  if (!Have("systemd-analyze")) {
    GTEST_SKIP() << "systemd-analyze is not installed (Debian's systemd): "
                    "the units are not verified";
  }
  const std::string units = kRoot + "/usr/lib/systemd/system/";
  for (const char* target :
       {"sysinit.target", "basic.target", "shutdown.target", "timers.target"}) {
    std::ofstream(units + target)
        << "[Unit]\nDescription=Stand-in for " << target << "\n";
  }
  fs::create_directories(kRoot + "/bin");
  fs::copy_file("/bin/sh", kRoot + "/bin/sh",
                fs::copy_options::overwrite_existing);
  const std::string service = ReadAll(units + "vx2check.service");
  EXPECT_NE(service.find("Type=oneshot"), std::string::npos);
  EXPECT_NE(service.find("EnvironmentFile=/etc/default/vx2check"),
            std::string::npos);
  EXPECT_NE(service.find("ExecStart=/usr/bin/vx2check $VX2CHECK_OPTIONS "
                         "$VX2CHECK_PATHS"),
            std::string::npos);
  EXPECT_NE(ReadAll(units + "vx2check.timer").find("OnCalendar=hourly"),
            std::string::npos);
  // Not enabled by the package: no link in a .wants directory, no script
  // that would make one.
  EXPECT_FALSE(fs::exists(kRoot + "/etc/systemd"));
  const ProgramRun control =
      RunProgram("dpkg-deb", {"-I", deb_}, scratch_.path());
  EXPECT_EQ(control.out.find("postinst"), std::string::npos) << control.out;
  EXPECT_NE(control.out.find("conffiles"), std::string::npos) << control.out;

  const ProgramRun verify =
      Shell("MANPATH=" + Quoted(kRoot + "/usr/share/man") +
                " systemd-analyze verify --root=" + Quoted(kRoot) +
                " vx2check.service vx2check.timer",
            scratch_.path());
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  EXPECT_EQ(verify.out + verify.err, "");
}

}  // namespace
}  // namespace vx2::test
