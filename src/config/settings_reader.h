// The [VEXA2] section of BRIQ.INI: the one table of its 44 options (key,
// kind of value, accepted range, characters read of a number), the value
// words, and ReadINI, which reads the section over the defaults at start-up.
// The writer and the configuration editor use the same table.
#ifndef VX2_CONFIG_SETTINGS_READER_H_
#define VX2_CONFIG_SETTINGS_READER_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace vx2 {

struct App;

enum class OptionKind {
  kFlag,         // a true or false word
  kAutoRepair,   // a true or false word, or "A", "ASK", "2"
  kNumber,       // digits, cut to `cut` characters, in low..high
  kRows,         // like kNumber, and one of 25, 43, 50
  kClockFormat,  // five comma-separated fields
  kColor,        // an entry of the colour table, 0..255
};

struct OptionDef {
  std::string_view key;
  OptionKind kind;
  int low = 0;
  int high = 0;
  int cut = 0;                     // characters of a number value that are read
  bool Settings::*flag = nullptr;  // kFlag
  int Settings::*number = nullptr;  // kNumber, kRows
  int color = -1;                   // kColor: entry 0..9
  bool zero_when_refused = false;   // OPT_VAL falls back to 0
};

inline constexpr int kOptionCount = SettingsFileState::kOptionCount;

// The 44 options; an option's place in this table is its mark in
// SettingsFileState::found.
inline constexpr std::array<OptionDef, kOptionCount> kOptions = {{
    {"AUTO_REPAIR", OptionKind::kAutoRepair},
    {"CBAR_BACK", OptionKind::kNumber, 0, 7, 2, nullptr, &Settings::cbar_back},
    {"CBAR_FORE", OptionKind::kNumber, 0, 15, 2, nullptr, &Settings::cbar_fore},
    {"CLOCK", OptionKind::kFlag, 0, 0, 0, &Settings::clock},
    {"CLOCK_FORMAT", OptionKind::kClockFormat},
    {"DROP_BAD_NODE", OptionKind::kFlag, 0, 0, 0, &Settings::drop_bad_node},
    {"MAX_RETRY", OptionKind::kNumber, 1, 60, 2, nullptr, &Settings::max_retry},
    {"MAX_REZ_GUI", OptionKind::kFlag, 0, 0, 0, &Settings::max_rez_gui},
    {"OFFSET_DATA_PATH", OptionKind::kNumber, 1, 9999, 4, nullptr,
     &Settings::offset_data_path},
    {"OFFSET_GFILES_PATH", OptionKind::kNumber, 1, 9999, 4, nullptr,
     &Settings::offset_gfiles_path},
    {"OFFSET_SYS_NUM", OptionKind::kNumber, 1, 9999, 4, nullptr,
     &Settings::offset_sys_num},
    {"OFFSET_SYS_PASS", OptionKind::kNumber, 1, 9999, 4, nullptr,
     &Settings::offset_sys_pass},
    {"OFFSET_TEMP_PATH", OptionKind::kNumber, 1, 9999, 4, nullptr,
     &Settings::offset_temp_path},
    {"OPT_LINES", OptionKind::kFlag, 0, 0, 0, &Settings::opt_lines},
    {"OPT_VAL", OptionKind::kNumber, 0, 9, 1, nullptr, &Settings::opt_val, -1,
     true},
    {"PAUSE", OptionKind::kFlag, 0, 0, 0, &Settings::pause},
    {"PBAR_SEL_BACK", OptionKind::kNumber, 0, 7, 2, nullptr,
     &Settings::pbar_sel_back},
    {"PBAR_SEL_FORE", OptionKind::kNumber, 0, 15, 2, nullptr,
     &Settings::pbar_sel_fore},
    {"PBAR_TEXT_BACK", OptionKind::kNumber, 0, 7, 2, nullptr,
     &Settings::pbar_text_back},
    {"PBAR_TEXT_FORE", OptionKind::kNumber, 0, 15, 2, nullptr,
     &Settings::pbar_text_fore},
    {"PBOX_BORDER", OptionKind::kNumber, 0, 15, 2, nullptr,
     &Settings::pbox_border},
    {"PBOX_SEL_BACK", OptionKind::kNumber, 0, 7, 2, nullptr,
     &Settings::pbox_sel_back},
    {"PBOX_SEL_FORE", OptionKind::kNumber, 0, 15, 2, nullptr,
     &Settings::pbox_sel_fore},
    {"PBOX_TEXT_BACK", OptionKind::kNumber, 0, 7, 2, nullptr,
     &Settings::pbox_text_back},
    {"PBOX_TEXT_FORE", OptionKind::kNumber, 0, 15, 2, nullptr,
     &Settings::pbox_text_fore},
    {"SAFETY", OptionKind::kFlag, 0, 0, 0, &Settings::safety},
    {"SCR_MAX_REZ", OptionKind::kFlag, 0, 0, 0, &Settings::scr_max_rez},
    {"SOUND", OptionKind::kFlag, 0, 0, 0, &Settings::sound},
    {"STICKY_LIST", OptionKind::kFlag, 0, 0, 0, &Settings::sticky_list},
    {"USE_EXT_REGIONS", OptionKind::kFlag, 0, 0, 0, &Settings::use_ext_regions},
    {"USE_NEW_FLAGS", OptionKind::kFlag, 0, 0, 0, &Settings::use_new_flags},
    {"USE_PULL_DOWN", OptionKind::kFlag, 0, 0, 0, &Settings::use_pull_down},
    {"USE_SYS_PASS", OptionKind::kFlag, 0, 0, 0, &Settings::use_sys_pass},
    {"VID_DEFAULT", OptionKind::kRows, 25, 50, 2, nullptr,
     &Settings::vid_default},
    {"COLOR[0]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 0},
    {"COLOR[1]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 1},
    {"COLOR[2]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 2},
    {"COLOR[3]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 3},
    {"COLOR[4]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 4},
    {"COLOR[5]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 5},
    {"COLOR[6]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 6},
    {"COLOR[7]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 7},
    {"COLOR[8]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 8},
    {"COLOR[9]", OptionKind::kColor, 0, 255, 3, nullptr, nullptr, 9},
}};

// The option's place in kOptions (key in upper case), -1 when unknown.
int OptionIndex(std::string_view key);

// A value word: true, false, or nothing for any other text (compared in
// upper case).
std::optional<bool> FlagWord(std::string_view value);

// Sets the option from its value text (trimmed) when the value is accepted;
// a refused value leaves the setting as it was.
bool ApplyOption(Settings& set, const OptionDef& option,
                 std::string_view value);

// Whether a line of BRIQ.INI starts a section, and so ends the one before
// it: its first character that is not a blank or a tab is "[". The reader
// and the writer end the [VEXA2] section by this one rule, so that a line
// such as "[DOORS ; was [GAMES]" belongs to the next section for both.
bool StartsIniSection(std::string_view line);

// Reads the [VEXA2] section of BRIQ.INI in the start directory over the
// settings, when the file exists, and records in app.ini what it found.
void ReadINI(App& app);

// The console line for a line of the section that is not accepted; marks
// the file for rewriting.
void BadLine(App& app, std::string_view key, std::string_view value);

// The number of options whose line was accepted (0..44).
int CountOpts(const App& app);

// Whether the file is to be brought up to date at start-up: no section, not
// every option found, or a bad line met.
bool IniNeedsUpdate(const App& app);

}  // namespace vx2

#endif  // VX2_CONFIG_SETTINGS_READER_H_
