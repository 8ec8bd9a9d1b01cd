// The host BBS's configuration values, read once at start-up from
// CONFIG.DAT (and CONFIG.OVR) at the offsets of the settings.
#ifndef VX2_CONFIG_HOST_CONFIG_H_
#define VX2_CONFIG_HOST_CONFIG_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2 {

struct App;

struct HostConfig {
  std::string sys_pass;
  std::string gfiles_dir;  // completed with a trailing "/"
  std::string data_dir;    // completed with a trailing "/"
  std::string temp_dir;    // completed with a trailing "/" when not empty
  uint16_t sys_num = 0;
  bool sharing = false;  // file sharing and locking available (CheckShare)
};

// Reads CONFIG.DAT (and this instance's record of CONFIG.OVR) from the start
// directory at the offsets of the settings, then decides USE_EXT_REGIONS.
// Ends the program with code 1 when CONFIG.DAT cannot be opened.
void ReadHostConfig(App& app);

// Whether file sharing and locking are available; kept in app.host.sharing.
bool CheckShare(App& app);

// The colour table of the BBS colour codes 0..9 at its defaults.
void ReadColors(App& app);

// A DOS path read from one of the BBS's files in this system's form: "\"
// becomes "/", a drive letter X: becomes $BRIQ_DRIVE_X when that is set and
// is dropped otherwise.
std::string DosPath(App& app, std::string_view path);

// A directory that is not empty ends with "/"; one without a drive stays
// relative to the start directory.
std::string CompleteDir(std::string dir);

// Whether the data directory holds extended region files (REGIONS/REGIONS.*).
bool ExtRegionsPresent(App& app);

}  // namespace vx2

#endif  // VX2_CONFIG_HOST_CONFIG_H_
