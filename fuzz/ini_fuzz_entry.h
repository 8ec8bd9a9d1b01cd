// One fuzz input as BRIQ.INI, round trip: the settings read from it are
// written back, and the file written must read clean (the section found,
// every option, not one invalid line) and give the same settings; writing
// it again changes nothing from the second writing on, the backup is the old
// file, and no temporary file stays. The first byte chooses /NOINI and the
// backup; the rest is the file. Returns false when any of that fails.
#ifndef VX2_FUZZ_INI_FUZZ_ENTRY_H_
#define VX2_FUZZ_INI_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings_reader.h"
#include "config/settings_writer.h"
#include "fuzz_rig.h"
#include "ui/exit.h"

namespace vx2 {

inline bool IniFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  fuzz::FuzzApp f;
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.scr.console_mode = (choice & 4) != 0;
  app.start.noini = (choice & 1) != 0;
  const bool backup = (choice & 2) != 0;
  f.scratch.Write("BRIQ.INI", file);
  try {
    ReadINI(app);
    const Settings read = app.set;
    WriteINI(app, backup);

    app.start.noini = false;
    app.set = Settings{};
    ReadINI(app);
    if (!app.ini.section_found || CountOpts(app) != kOptionCount ||
        app.ini.bad_line || IniNeedsUpdate(app)) {
      return fuzz::Fail("the file written does not read clean");
    }
    if (!(app.set == read)) {
      return fuzz::Fail("the file written gives other settings");
    }
    if (backup && f.scratch.Read("BRIQ_INI.VX2") != file) {
      return fuzz::Fail("the backup is not the old file");
    }
    // A section that was not the file's last line is followed by an empty
    // line; from the second writing on the file stays as it is.
    WriteINI(app, false);
    const std::string again = f.scratch.Read("BRIQ.INI");
    WriteINI(app, false);
    if (f.scratch.Read("BRIQ.INI") != again) {
      return fuzz::Fail("writing the settings again changed the file");
    }
  } catch (const ProgramExit&) {
    return fuzz::Fail("the program ended");
  }
  if (f.scratch.Exists("_BRIQINI.$$$")) {
    return fuzz::Fail("the temporary file stayed");
  }
  if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_INI_FUZZ_ENTRY_H_
