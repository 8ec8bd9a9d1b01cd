// Writing the settings back into the [VEXA2] section of BRIQ.INI, keeping
// every other section and line of the file, and the backup BRIQ_INI.VX2.
#ifndef VX2_CONFIG_SETTINGS_WRITER_H_
#define VX2_CONFIG_SETTINGS_WRITER_H_

#include <string>
#include <vector>

#include "config/settings.h"

namespace vx2 {

struct App;

// The lines of the [VEXA2] section for the settings, header first, without
// line ends.
std::vector<std::string> IniSection(const Settings& set);

// Rewrites BRIQ.INI in the start directory with the current settings (after
// a backup when asked). The new file is written whole beside the old one
// and then put in its place, so that the old or the new file exists whole
// at every moment.
void WriteINI(App& app, bool backup);

// Copies BRIQ.INI to BRIQ_INI.VX2, replacing an older backup. Does nothing
// when BRIQ.INI cannot be read or the backup cannot be written.
void BackupINI(App& app);

}  // namespace vx2

#endif  // VX2_CONFIG_SETTINGS_WRITER_H_
