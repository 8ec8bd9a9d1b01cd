// A whole check: the PATHs planned, every packet checked (and with --repair
// the damaged ones repaired) by a number of workers side by side, the
// reports put back in the order of the plan.
#ifndef VX2_CHECK_RUN_CHECK_H_
#define VX2_CHECK_RUN_CHECK_H_

#include <string>
#include <vector>

#include "check/check_report.h"
#include "platform/clock.h"

namespace vx2::check {

struct RunOptions {
  int jobs = 1;         // workers, at least 1
  bool repair = false;  // repair the damaged packets
  // A test's clock for every worker (then at most one worker runs);
  // nullptr: the system's.
  Clock* clock = nullptr;
};

CheckReport RunCheck(const std::vector<std::string>& paths,
                     const RunOptions& options);

}  // namespace vx2::check

#endif  // VX2_CHECK_RUN_CHECK_H_
