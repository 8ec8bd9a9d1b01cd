// What a check runs on: one worker's platform (the cell buffer, no
// terminal, the check's file services over the disk) and the settings of
// the BBS a packet belongs to, made for a check.
#ifndef VX2_CHECK_CHECK_PLATFORM_H_
#define VX2_CHECK_CHECK_PLATFORM_H_

#include <memory>
#include <string>

#include "check/check_files.h"
#include "check/headless.h"
#include "config/host_config.h"
#include "config/settings.h"
#include "config/startup_state.h"
#include "netdata/node_list.h"
#include "platform/posix_file_services.h"
#include "platform/process_environment.h"
#include "platform/system_clock.h"

namespace vx2 {
struct App;
}

namespace vx2::check {

// Everything one worker needs; nothing in it is shared with another.
struct CheckPlatform {
  // A test passes its clock; otherwise the system's.
  explicit CheckPlatform(Clock* test_clock = nullptr);
  CheckPlatform(const CheckPlatform&) = delete;
  CheckPlatform& operator=(const CheckPlatform&) = delete;

  PosixFileServices disk;
  CheckFiles files{disk};
  CellScreen screen;
  NoDisplay display;
  AnswerKeys keys;
  SystemClock system_clock;
  Clock* clock;
  NoSound speaker;
  KeptConsole console;
  ProcessEnvironment env;
};

// The start-up state, settings and host configuration of one BBS (or of a
// directory of packets), as the viewer would have them there.
struct BbsSetup {
  StartupState start;
  Settings set;
  HostConfig host;
};

// The settings of a check on top of the BBS's own: repairs approved
// without a question (AUTO_REPAIR=YES), the question about a packet whose
// first item is invalid asked (SAFETY on, answered yes), destinations
// looked up (DROP_BAD_NODE), no clock, no sound.
void MakeCheckSettings(BbsSetup& setup);

// A program state on the worker's platform for one BBS, in console mode
// (messages are console lines, which the platform keeps).
std::unique_ptr<App> NewApp(CheckPlatform& platform, const BbsSetup& setup);

// One packet to check: where it is and what the viewer knows about its
// network.
struct PacketJob {
  const BbsSetup* setup = nullptr;
  std::string dir;   // ends with "/"
  std::string file;  // as the directory names it
  std::string network;
  uint32_t host_node = 0;
  const NodeList* nodes = nullptr;  // nullptr: no node list
  int64_t size = 0;                 // as measured when found
};

}  // namespace vx2::check

#endif  // VX2_CHECK_CHECK_PLATFORM_H_
