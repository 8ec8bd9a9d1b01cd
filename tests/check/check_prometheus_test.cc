// The check's results for node_exporter's textfile collector: the metrics
// of the fixture BBS read back by a reader of our own and by promtool, a
// file replaced whole while a reader reads it in a loop, and a file that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "check/check_bbs.h"
#include "check/check_helpers.h"
#include "check/prometheus_text.h"
#include "check/report_prometheus.h"
#include "check/run_check.h"
#include "support/test_app.h"
#include "support/test_platform.h"

namespace vx2::check {
namespace {

using test::MetricLabels;
using test::Metrics;
using test::ParseMetrics;
using test::ProgramRun;

bool HavePromtool() {
  return std::system("command -v promtool >/dev/null 2>&1") == 0;
}

class CheckPrometheusTest : public ::testing::Test {
 protected:
  CheckReport Run(const std::vector<std::string>& paths) {
    RunOptions options;
    options.clock = &clock;
    return RunCheck(paths, options);
  }
  ProgramRun Check(const std::vector<std::string>& args) {
    return test::RunCheckProgram(args, scratch.path());
  }

  test::TempDir dir;
  test::TempDir scratch;
  test::CheckBbs bbs{dir.path()};
  test::TestClock clock;
};

TEST_F(CheckPrometheusTest, EveryPacketOfTheFixtureBbsAsMetrics) {
  const CheckReport r = Run({dir.path()});
  const Metrics m = ParseMetrics(PrometheusReport(r, {1.5, 1798000000.25}));
  ASSERT_EQ(m.error, "");
  for (const auto& [name, type] : m.types) {
    EXPECT_EQ(name.rfind("vx2check_", 0), 0u) << name;
    EXPECT_EQ(type, "gauge") << name;
  }
  int packets = 0;
  for (const PathReport& path : r.paths) {
    for (const PacketReport& p : path.packets) {
      SCOPED_TRACE(p.file);
      ++packets;
      const MetricLabels labels = {
          {"network", p.network}, {"packet", p.file}, {"path", p.path}};
      // One result is 1, the others 0.
      const auto results = m.Family("vx2check_packet_result", labels);
      ASSERT_EQ(results.size(), 4u);
      for (const auto& [l, v] : results) {
        EXPECT_EQ(v, l.at("result") == ResultName(p.result) ? 1 : 0);
      }
      EXPECT_EQ(m.Value("vx2check_packet_size_bytes", labels), p.size);
      int64_t damaged = 0;
      for (const Stretch& s : p.damage) damaged += s.length;
      EXPECT_EQ(m.Value("vx2check_packet_damaged_bytes", labels), damaged);
      EXPECT_EQ(m.Value("vx2check_packet_damaged_stretches", labels),
                p.damage.size());
      // The items by type add up to the packet's items.
      double items = 0;
      for (const auto& [l, v] : m.Family("vx2check_packet_items", labels)) {
        items += v;
      }
      const bool loaded =
          p.result == Result::kClean || p.result == Result::kRepairable;
      EXPECT_EQ(items, loaded ? p.items : 0);
      EXPECT_EQ(
          m.Value("vx2check_packet_unknown_destination_items", labels),
          p.node_list ? std::optional<double>(p.unknown.items) : std::nullopt);
    }
  }
  EXPECT_EQ(packets, 11);
  // The damaged packets of the fixture, as the text report tells them.
  const MetricLabels s17 = {{"network", "BRIQnet"},
                            {"packet", "S17.HLD"},
                            {"path", dir.path() + "/NET1/S17.HLD"}};
  EXPECT_EQ(m.Value("vx2check_packet_damaged_bytes", s17), 35);
  EXPECT_EQ(m.Value("vx2check_packet_lost_items", s17), 1);
  EXPECT_EQ(m.Value("vx2check_packet_items",
                    [&] {
                      MetricLabels l = s17;
                      l.insert({{"main_type", "2"},
                                {"minor_type", "0"},
                                {"type", "Email"}});
                      return l;
                    }()),
            2);
  const Summary s = Summarize(r);
  EXPECT_EQ(m.Value("vx2check_packets", {{"result", "clean"}}), s.clean);
  EXPECT_EQ(m.Value("vx2check_packets", {{"result", "unreadable"}}),
            s.unreadable);
  EXPECT_EQ(
      m.Value("vx2check_network_nodes",
              {{"network", "BRIQnet"}, {"directory", dir.path() + "/NET1/"}}),
      r.paths[0].networks[0].nodes);
  EXPECT_EQ(m.Value("vx2check_run_exit_status"), 2);
  EXPECT_EQ(m.Value("vx2check_run_duration_seconds"), 1.5);
  EXPECT_EQ(m.Value("vx2check_run_timestamp_seconds"), 1798000000.25);
  EXPECT_EQ(
      m.Value("vx2check_path_errors", {{"path", dir.path()}, {"kind", "bbs"}}),
      r.paths[0].errors.size());
  // Without --repair nothing is said about repairs.
  EXPECT_TRUE(m.Family("vx2check_packet_repaired").empty());
  EXPECT_FALSE(m.Value("vx2check_packets_repaired"));
}

TEST_F(CheckPrometheusTest, LabelValuesAreEscapedAndSeriesNeverRepeat) {
  struct Case {
    const char* value;
    const char* written;
  };
  const Case cases[] = {{"plain", "plain"},
                        {"a \"quoted\" name", "a \\\"quoted\\\" name"},
                        {"back\\slash", "back\\\\slash"},
                        {"line\nend", "line\\nend"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PrometheusLabelValue(c.value), c.written) << c.value;
  }
  // A network named with both, and the same packet named twice on the
  // command line: read back whole, one series each.
  CheckReport r = Run({dir.path() + "/NET1/S17.HLD", dir.path() + "/NET1"});
  r.paths[0].packets[0].network = "Net \"1\" \\ A";
  r.paths[1].packets.push_back(r.paths[1].packets.front());
  const Metrics m = ParseMetrics(PrometheusReport(r, {}));
  ASSERT_EQ(m.error, "");
  EXPECT_EQ(m.Family("vx2check_packet_size_bytes",
                     {{"network", "Net \"1\" \\ A"}, {"packet", "S17.HLD"}})
                .size(),
            1u);
}

TEST_F(CheckPrometheusTest, PromtoolAcceptsTheFileOfADamagedBbs) {
  if (!HavePromtool()) {
    GTEST_SKIP() << "promtool is not installed (Debian's prometheus package)";
  }
  const std::string file = scratch.File("vx2check.prom");
  const ProgramRun run = Check({"--prometheus", file, "--repair", dir.path()});
  EXPECT_EQ(run.status, 2) << run.err;
  // The report goes to standard output all the same.
  EXPECT_NE(run.out.find("repairable BRIQnet"), std::string::npos) << run.out;
  const Metrics m = ParseMetrics(test::ReadAll(file));
  ASSERT_EQ(m.error, "");
  EXPECT_GT(m.Value("vx2check_packets_repaired").value_or(0), 0);
  // Each damaged packet says whether its repair replaced it; a clean one
  // has no repair to speak of.
  const auto repaired = m.Family("vx2check_packet_repaired");
  EXPECT_EQ(repaired.at({{"network", "BRIQnet"},
                         {"packet", "S17.HLD"},
                         {"path", dir.path() + "/NET1/S17.HLD"}}),
            1);
  EXPECT_EQ(repaired.count({{"network", "BRIQnet"},
                            {"packet", "P1.NET"},
                            {"path", dir.path() + "/NET1/P1.NET"}}),
            0u);
  const ProgramRun lint = test::RunProgram(
      "sh", {"-c", "promtool check metrics <" + test::Quoted(file)},
      scratch.path());
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  EXPECT_EQ(lint.out + lint.err, "");
}

// The collector reads the file whenever Prometheus asks: it finds the last
// report or the new one whole, never a part, and no temporary file stays.
TEST_F(CheckPrometheusTest, AReaderInALoopNeverSeesHalfAFile) {
  const std::string file = scratch.File("vx2check.prom");
  test::TempDir runs;
  std::atomic<bool> done{false};
  std::thread checks([&] {
    for (int i = 0; i < 12; ++i) {
      test::RunCheckProgram({"--prometheus", file, dir.path()}, runs.path());
    }
    done = true;
  });
  int reads = 0;
  std::string bad;
  while (!done) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    const std::string text((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
    ++reads;
    const Metrics m = ParseMetrics(text);
    if (!m.error.empty() || !m.Value("vx2check_run_timestamp_seconds")) {
      bad = m.error.empty() ? text : m.error;
      break;
    }
  }
  checks.join();
  EXPECT_EQ(bad, "");
  EXPECT_GT(reads, 12);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "a temporary file was left";
}

TEST_F(CheckPrometheusTest, TheFileKeepsItsModeAndNoLinkIsFollowed) {
  const std::string file = scratch.File("vx2check.prom");
  scratch.Write("vx2check.prom", "old\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  // A link planted where the temporary file goes is not written through.
  scratch.Write("victim", "kept");
  ASSERT_EQ(::symlink(scratch.File("victim").c_str(),
                      scratch.File(".vx2check.prom.tmp").c_str()),
            0);
  const ProgramRun run = Check({"--prometheus", file, dir.path() + "/NET2"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(ParseMetrics(scratch.Read("vx2check.prom")).error, "");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(scratch.Read("victim"), "kept");
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::symlink_status(scratch.File(".vx2check.prom.tmp"))));
}

TEST_F(CheckPrometheusTest, AFileThatCannotBeWrittenMakesTheCheckFail) {
  const std::string clean = dir.path() + "/NET1/P1.NET";
  ASSERT_EQ(Check({clean}).status, 0);
  const std::string file = scratch.path() + "/none/vx2check.prom";
  const ProgramRun run = Check({"--prometheus", file, clean});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("clean"), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "vx2check: unable to write " + file + ": no such directory\n");
  const ProgramRun no_file =
      Check({"--prometheus", scratch.path() + "/", clean});
  EXPECT_EQ(no_file.status, 2);
  EXPECT_NE(no_file.err.find("not a file name"), std::string::npos);
  EXPECT_EQ(Check({"--prometheus"}).status, 2);  // FILE is required
  // A path that is not there is an error of its own in the file.
  const ProgramRun missing =
      Check({"--prometheus", scratch.File("m.prom"), scratch.File("none")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(ParseMetrics(scratch.Read("m.prom"))
                .Value("vx2check_path_errors",
                       {{"path", scratch.File("none")}, {"kind", "missing"}}),
            1);
}

}  // namespace
}  // namespace vx2::check
