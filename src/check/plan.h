// From the PATHs of the command line to the packets to check: a BBS main
// directory is read as the viewer reads it at start-up (its settings,
// CONFIG.DAT, NETWORKS.DAT, the packet masks of every network directory,
// each network's node list); a directory of packets is searched by the same
// masks; a packet file is taken as it is.
#ifndef VX2_CHECK_PLAN_H_
#define VX2_CHECK_PLAN_H_

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "check/check_platform.h"
#include "check/check_report.h"
#include "netdata/node_list.h"

namespace vx2::check {

struct Plan {
  // Kept where they are: the jobs point at them.
  std::deque<BbsSetup> setups;
  std::deque<NodeList> node_lists;
  // One per PATH, without its packets yet.
  std::vector<PathReport> paths;
  struct Entry {
    size_t path = 0;  // index into paths
    PacketJob job;
  };
  // In the order of the report: the PATHs in order, the packets of each in
  // the viewer's order. A file named twice is checked once.
  std::vector<Entry> jobs;
};

void MakePlan(CheckPlatform& platform, const std::vector<std::string>& paths,
              Plan* plan);

// A directory that a BBS file names, relative to the BBS's main directory
// unless it is absolute, ending with "/".
std::string Anchor(const std::string& root, const std::string& dir);

}  // namespace vx2::check

#endif  // VX2_CHECK_PLAN_H_
