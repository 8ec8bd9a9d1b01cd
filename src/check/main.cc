// vx2check: a headless check of every packet of a BBS, for cron and
// monitoring. It never writes a byte unless --repair is given.
#include <iostream>
#include <thread>

#include "check/options.h"
#include "check/report_json.h"
#include "check/report_text.h"
#include "check/run_check.h"

int main(int argc, char** argv) {
  using namespace vx2::check;
  const int cores =
      std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  Options options;
  const int status =
      ParseOptions(argc, argv, cores, &options, std::cout, std::cerr);
  if (status >= 0) return status;
  RunOptions run;
  run.jobs = options.jobs;
  run.repair = options.repair;
  const CheckReport report = RunCheck(options.paths, run);
  std::cout << (options.json ? JsonReport(report)
                             : TextReport(report, options.verbose));
  std::cout.flush();
  return std::cout ? ExitStatus(report) : kExitTrouble;
}
