// The host BBS's configuration values, read once at start-up from
// CONFIG.DAT (and CONFIG.OVR) at the offsets of the settings.
#ifndef VX2_STARTUP_HOST_CONFIG_H_
#define VX2_STARTUP_HOST_CONFIG_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct HostConfig {
  std::string sys_pass;
  std::string gfiles_dir;  // completed with a trailing "/"
  std::string data_dir;    // completed with a trailing "/"
  std::string temp_dir;    // completed with a trailing "/" when not empty
  uint16_t sys_num = 0;
  bool sharing = false;  // file sharing and locking available (CheckShare)
};

}  // namespace vx2

#endif  // VX2_STARTUP_HOST_CONFIG_H_
