// The process-wide state of the program. main() creates one App (and each
// test its own); every operation takes it as its first argument. There are
// no mutable globals.
#ifndef VX2_UI_APP_H_
#define VX2_UI_APP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "config/host_config.h"
#include "config/settings.h"
#include "config/startup_state.h"
#include "files/file_access.h"
#include "items/item_access.h"
#include "netdata/node_list.h"
#include "packet/packet_list.h"
#include "platform/platform.h"
#include "select/item_flags.h"
#include "select/search_criteria.h"
#include "ui/err_log.h"
#include "ui/resource_file.h"
#include "ui/screen_state.h"
#include "ui/text_output.h"

namespace vx2 {

struct App {
  explicit App(Platform platform) : sys(platform) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Platform sys;  // screen, display, keys, clock, speaker, console, files
  StartupState start;
  Settings set;
  SettingsFileState ini;
  HostConfig host;
  FileTable files;
  ScreenState scr;
  ResourceIndex gui;
  PacketLists lists;
  OpenPacket pkt;
  CurrentItem item;
  FlagCounters counts;
  SearchCriteria search;
  NodeList nodes;
  std::vector<NonExEntry> nonex;  // entries 0..n-1 stand for 1..n
  TextOutput out;
  bool insert_mode = true;           // the keyboard's insert state, kept here
  int32_t text_buffer_size = 16384;  // buffer of text files, set by DFree
  ErrorReportState err_report;       // ErrLog's progress through a report
};

}  // namespace vx2

#endif  // VX2_UI_APP_H_
