#include "config/host_config.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "files/file_access.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/exit.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

constexpr char kBullet = static_cast<char>(254);

// Field widths of CONFIG.DAT and CONFIG.OVR.
constexpr size_t kPasswordWidth = 21;
constexpr size_t kDirWidth = 81;
// CONFIG.OVR: one 512-byte record per instance, numbered from 1; the
// temporary directory at offset 37 (0-based) of the record.
constexpr int64_t kOvrRecordLength = 512;
constexpr int64_t kOvrTempOffset = 37;

// A fixed-width text field: cut at its first zero byte, trailing blanks
// removed.
std::string FieldText(std::string field) {
  const size_t nul = field.find('\0');
  if (nul != std::string::npos) field.resize(nul);
  const size_t last = field.find_last_not_of(' ');
  field.resize(last == std::string::npos ? 0 : last + 1);
  return field;
}

// n bytes at a position counted from 1 of a file opened for input; what
// lies past the end of the file reads as zero bytes.
int ReadBytes(OpenFile& file, int64_t position, size_t n, std::string* out) {
  out->clear();
  int e = file.Seek(position);
  if (e == 0 || e == err::kInputPastEnd) {
    e = file.ReadChars(n, out);
    if (e == err::kInputPastEnd) e = 0;
  } else if (e == err::kBadRecordNumber) {
    e = 0;
  }
  out->resize(n, '\0');
  return e;
}

// Reads one field; a run-time error is reported and the field is empty.
std::string ReadField(App& app, OpenFile& file, int64_t position, size_t n) {
  std::string bytes;
  if (const int e = ReadBytes(file, position, n, &bytes); e != 0) {
    ErrLog(app, e, "Init");
    bytes.assign(n, '\0');
  }
  return bytes;
}

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

void ReadConfigDat(App& app) {
  const std::string path = app.start.start_dir + "/" + "CONFIG." + "DAT";
  // Only read, so opened for input: the BBS's file needs no write access.
  const int16_t fn = FOpen(app, "I", path, 0, true);
  if (fn == 0) {
    ConsoleLine(app, "");
    ConsoleLine(app, std::string("\a") + "Error: " + "Unable to " +
                         "locate or open " + path + "!");
    ConsoleLine(app, "");
    EndProgram(kExitFailure);
  }
  ConsoleLine(app, std::string(1, kBullet) + " " + "Reading " + path);
  OpenFile& file = *FFile(app, fn);
  const Settings& set = app.set;
  HostConfig& host = app.host;

  std::string pass = ReadField(app, file, set.offset_sys_pass, kPasswordWidth);
  host.sys_pass = FieldText(pass);
  Wipe(pass);  // the system password stays in app.host only
  host.gfiles_dir = CompleteDir(DosPath(
      app, FieldText(ReadField(app, file, set.offset_gfiles_path, kDirWidth))));
  host.data_dir = CompleteDir(DosPath(
      app, FieldText(ReadField(app, file, set.offset_data_path, kDirWidth))));
  host.temp_dir = DosPath(
      app, FieldText(ReadField(app, file, set.offset_temp_path, kDirWidth)));
  const std::string num = ReadField(app, file, set.offset_sys_num, 2);
  host.sys_num = GetU16(reinterpret_cast<const uint8_t*>(num.data()));
  FClose(app, fn);
}

// This instance's record of CONFIG.OVR, when the file is there, overrides
// the temporary directory.
void ReadConfigOvr(App& app) {
  const std::string path = app.start.start_dir + "/" + "CONFIG." + "OVR";
  const int16_t fn = FOpen(app, "I", path, 0, true);
  if (fn == 0) return;
  ConsoleLine(app, std::string(1, kBullet) + " " + "Reading " + path);
  const int64_t record_start =
      (static_cast<int64_t>(app.start.instance) - 1) * kOvrRecordLength;
  app.host.temp_dir = DosPath(
      app, FieldText(ReadField(app, *FFile(app, fn),
                               record_start + kOvrTempOffset + 1, kDirWidth)));
  FClose(app, fn);
}

}  // namespace

std::string DosPath(App& app, std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.size() < 2 || p[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(p[0]))) {
    return p;
  }
  const char drive =
      static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  const std::string rest = p.substr(2);
  const std::optional<std::string> root_value =
      app.sys.env.Get(std::string("BRIQ_DRIVE_") + drive);
  if (!root_value) return rest;
  std::string root = *root_value;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root.empty() || rest.empty()) return root + rest;
  if (rest[0] == '/') return (root == "/" ? "" : root) + rest;
  return root + (root == "/" ? "" : "/") + rest;
}

std::string CompleteDir(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool ExtRegionsPresent(App& app) {
  const std::string dir = app.host.data_dir + "REGIONS";
  const std::string found = app.sys.fs.Resolve(dir);
  return !app.sys.fs.List(found.empty() ? dir : found, "REGIONS.*").empty();
}

void ReadHostConfig(App& app) {
  ReadConfigDat(app);
  ReadConfigOvr(app);
  app.host.temp_dir = CompleteDir(app.host.temp_dir);

  // Extended regions: decided from the region files unless the settings
  // file says; switched off when it says on and there are none.
  if (!app.ini.ext_regions_line) {
    app.set.use_ext_regions = ExtRegionsPresent(app);
  } else if (app.set.use_ext_regions && !ExtRegionsPresent(app)) {
    app.set.use_ext_regions = false;
    app.ini.section_found = false;  // the settings file is brought up to date
  }
}

bool CheckShare(App& app) {
  app.host.sharing = app.sys.fs.SharingAvailable();
  return app.host.sharing;
}

void ReadColors(App& app) { app.set.color = kDefaultColors; }

}  // namespace vx2
