// What the command line and the start-up fixed for the whole run.
#ifndef VX2_CONFIG_STARTUP_STATE_H_
#define VX2_CONFIG_STARTUP_STATE_H_

#include <string>
#include <vector>

namespace vx2 {

struct StartupState {
  bool log = false;       // /LOG: errors also go to ERRLOG.VX2
  bool lomem = false;     // /LOMEM: the node database is never loaded
  bool nohi = false;      // /NOHI: only 25 rows
  bool noini = false;     // /NOINI: the settings file's options are ignored
  std::string alt_path;   // "" or the /PATH= directory, ending in "/"
  int instance = 1;       // BRIQ_INSTANCE, 1..999
  std::string start_dir;  // no trailing "/"
  int startup_rows = 25;  // the row count to go back to at the end
  std::vector<int> usable_rows = {25};
};

}  // namespace vx2

#endif  // VX2_CONFIG_STARTUP_STATE_H_
