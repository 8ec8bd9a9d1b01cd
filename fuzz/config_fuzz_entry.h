// One fuzz input as CONFIG.DAT and CONFIG.OVR: the host configuration read
// at the offsets of the settings for an instance, with and without a drive
// mapping, and the extended regions decided. The first byte chooses the
// instance, the offsets (the defaults, or ten bytes of the input), the
// drive mapping and what the settings file said about USE_EXT_REGIONS;
// then come CONFIG.DAT and, after a part break, CONFIG.OVR (none when the
// part is missing). Returns false when a value read is not one the rest of
// the program can use (a zero byte in a text, a directory without its
// "/", a password longer than its field) or the program ended.
#ifndef VX2_FUZZ_CONFIG_FUZZ_ENTRY_H_
#define VX2_FUZZ_CONFIG_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/host_config.h"
#include "fuzz_rig.h"
#include "platform/bytes.h"
#include "ui/exit.h"

namespace vx2 {

namespace config_fuzz {

inline bool UsableDir(const std::string& dir) {
  return dir.find('\0') == std::string::npos &&
         (dir.empty() || dir.back() == '/');
}

}  // namespace config_fuzz

inline bool ConfigFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::FuzzApp f;
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.scr.console_mode = true;
  app.start.instance = 1 + (choice & 7);
  if ((choice & 8) != 0 && in.size() >= 10) {
    int* offsets[] = {&app.set.offset_sys_pass, &app.set.offset_gfiles_path,
                      &app.set.offset_data_path, &app.set.offset_temp_path,
                      &app.set.offset_sys_num};
    for (size_t i = 0; i < 5; ++i) {
      const uint16_t v =
          GetU16(reinterpret_cast<const uint8_t*>(in.data()) + 2 * i);
      *offsets[i] = 1 + v % 9999;
    }
    in.remove_prefix(10);
  }
  if ((choice & 16) != 0) f.env.vars["BRIQ_DRIVE_C"] = f.scratch.path();
  app.ini.ext_regions_line = (choice & 32) != 0;
  app.set.use_ext_regions = (choice & 64) != 0;
  const bool with_ovr = in.find(fuzz::kPartBreak) != std::string_view::npos;
  const std::vector<std::string_view> parts = fuzz::Parts(in, 2);
  f.scratch.Write("CONFIG.DAT", parts[0]);
  if (with_ovr) f.scratch.Write("CONFIG.OVR", parts[1]);
  // Relative directories are relative to the directory the program runs
  // in: the scratch directory.
  fuzz::InDirectory here(f.scratch.path());
  try {
    ReadHostConfig(app);
  } catch (const ProgramExit&) {
    return fuzz::Fail("the program ended");
  }
  const HostConfig& h = app.host;
  if (h.sys_pass.size() > 21 || h.sys_pass.find('\0') != std::string::npos) {
    return fuzz::Fail("a password that is not its field's text");
  }
  if (!config_fuzz::UsableDir(h.gfiles_dir) ||
      !config_fuzz::UsableDir(h.data_dir) ||
      !config_fuzz::UsableDir(h.temp_dir)) {
    return fuzz::Fail("a directory that cannot be used");
  }
  if (app.set.use_ext_regions && !ExtRegionsPresent(app)) {
    return fuzz::Fail("extended regions on without their files");
  }
  if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_CONFIG_FUZZ_ENTRY_H_
