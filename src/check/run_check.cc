#include "check/run_check.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <numeric>
#include <thread>

#include "check/check_leftovers.h"
#include "check/check_platform.h"
#include "check/packet_check.h"
#include "check/plan.h"
#include "platform/posix_file_services.h"

namespace vx2::check {
namespace {

// Checks (and repairs) one packet on a worker's own platform.
// A fault of the program in one packet is that packet's result only.
PacketReport Work(CheckPlatform& platform, const PacketJob& job, bool repair) {
  try {
    PacketReport report = CheckPacket(platform, job);
    if (repair && report.result == Result::kRepairable) {
      report.repair = RepairPacket(platform, job);
    }
    return report;
  } catch (const std::exception& e) {
    PacketReport report;
    report.path = job.dir + job.file;
    report.network = job.network;
    report.file = job.file;
    report.size = job.size;
    report.result = Result::kUnreadable;
    report.why = Unreadable::kReadError;
    report.message = std::string("Internal error: ") + e.what();
    return report;
  }
}

}  // namespace

CheckReport RunCheck(const std::vector<std::string>& paths,
                     const RunOptions& options) {
  CheckReport report;
  report.repair = options.repair;
  Plan plan;
  {
    CheckPlatform planning(options.clock);
    MakePlan(planning, paths, &plan);
  }
  const size_t count = plan.jobs.size();
  std::vector<PacketReport> done(count);
  // The biggest packets first, so that no worker is left with one at the
  // end; each report goes to its place in the plan.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return plan.jobs[a].job.size > plan.jobs[b].job.size;
  });
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    CheckPlatform platform(options.clock);
    for (size_t i = next++; i < count; i = next++) {
      const size_t k = order[i];
      done[k] = Work(platform, plan.jobs[k].job, options.repair);
    }
  };
  const int workers =
      options.clock != nullptr
          ? 1
          : std::clamp<int>(options.jobs, 1,
                            static_cast<int>(std::max<size_t>(count, 1)));
  if (workers == 1) {
    worker();
  } else {
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
  }

  report.paths = std::move(plan.paths);
  for (size_t k = 0; k < count; ++k) {
    report.paths[plan.jobs[k].path].packets.push_back(std::move(done[k]));
  }
  // Once the packets are done, so that a packet's own journal is dealt
  // with in its report.
  PosixFileServices disk;
  for (PathReport& path : report.paths) {
    CheckLeftovers(disk, options.repair, &path);
  }
  return report;
}

}  // namespace vx2::check
