// vx2check: a headless check of every packet of a BBS, for cron and
// monitoring. It never writes a byte unless --repair is given.
#include <chrono>
#include <iostream>
#include <thread>

#include "check/options.h"
#include "check/report_file.h"
#include "check/report_json.h"
#include "check/report_prometheus.h"
#include "check/report_text.h"
#include "check/run_check.h"

int main(int argc, char** argv) {
  using namespace vx2::check;
  const int cores =
      std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  Options options;
  const int parsed =
      ParseOptions(argc, argv, cores, &options, std::cout, std::cerr);
  if (parsed >= 0) return parsed;
  RunOptions run;
  run.jobs = options.jobs;
  run.repair = options.repair;
  const auto start = std::chrono::steady_clock::now();
  const CheckReport report = RunCheck(options.paths, run);
  RunTimes times;
  times.duration_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  times.end_unix_seconds =
      std::chrono::duration<double>(
          std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::cout << (options.json ? JsonReport(report)
                             : TextReport(report, options.verbose));
  std::cout.flush();
  int status = std::cout ? ExitStatus(report) : kExitTrouble;
  if (!options.prometheus.empty()) {
    const std::string why =
        WriteReportFile(options.prometheus, PrometheusReport(report, times));
    if (!why.empty()) {
      std::cerr << "vx2check: unable to write " << options.prometheus << ": "
                << why << "\n";
      status = kExitTrouble;
    }
  }
  return status;
}
