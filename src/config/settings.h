// The settings of the [VEXA2] section of BRIQ.INI, with their built-in
// defaults. Read by ReadINI, written by WriteINI, edited on the
// configuration screen; every other operation only reads them.
#ifndef VX2_CONFIG_SETTINGS_H_
#define VX2_CONFIG_SETTINGS_H_

#include <array>
#include <cstdint>

namespace vx2 {

enum class AutoRepair : uint8_t { kNo = 0, kYes = 1, kAsk = 2 };

// CLOCK_FORMAT: weekday style and month style ('L', 'S' or 'N'), hour style
// (12 or 24), seconds and chime (255 on, 0 off).
struct ClockFormat {
  char day = 'N';
  char month = 'N';
  uint8_t hours = 24;
  uint8_t seconds = 255;
  uint8_t chime = 255;
  bool operator==(const ClockFormat&) const = default;
};

// The BBS colour table's defaults: attributes of heart codes 0..9.
inline constexpr std::array<uint8_t, 10> kDefaultColors = {15, 11,  14, 5, 31,
                                                           2,  140, 9,  6, 3};

struct Settings {
  AutoRepair auto_repair = AutoRepair::kAsk;
  int cbar_back = 7;
  int cbar_fore = 1;
  bool clock = true;
  ClockFormat clock_format;
  bool drop_bad_node = false;
  int max_retry = 5;
  bool max_rez_gui = false;
  int offset_data_path = 205;
  int offset_gfiles_path = 124;
  int offset_sys_num = 955;
  int offset_sys_pass = 22;
  int offset_temp_path = 368;
  bool opt_lines = false;
  int opt_val = 0;
  bool pause = true;
  int pbar_sel_back = 0;
  int pbar_sel_fore = 14;
  int pbar_text_back = 7;
  int pbar_text_fore = 4;
  int pbox_border = 14;
  int pbox_sel_back = 7;
  int pbox_sel_fore = 0;
  int pbox_text_back = 0;
  int pbox_text_fore = 15;
  bool safety = true;
  bool scr_max_rez = false;
  bool sound = true;
  bool sticky_list = false;
  bool use_ext_regions = false;
  bool use_new_flags = false;
  bool use_pull_down = true;
  bool use_sys_pass = false;
  int vid_default = 25;
  // The BBS colour table (COLOR[0]..COLOR[9]); ReadColors sets the defaults.
  std::array<uint8_t, 10> color = kDefaultColors;
  bool operator==(const Settings&) const = default;
};

// What ReadINI learned about the file, for the upkeep at start-up.
struct SettingsFileState {
  static constexpr int kOptionCount = 44;
  std::array<bool, kOptionCount> found{};  // an accepted line per option
  bool section_found = false;
  bool bad_line = false;
  bool ext_regions_line = false;  // the file had a USE_EXT_REGIONS line
};

}  // namespace vx2

#endif  // VX2_CONFIG_SETTINGS_H_
