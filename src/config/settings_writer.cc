#include "config/settings_writer.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "config/settings_reader.h"
#include "files/file_access.h"
#include "files/file_replacement.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr std::string_view kIniName = "BRIQ.INI";
constexpr std::string_view kTempName = "_BRIQINI.$$$";
constexpr std::string_view kBackupName = "BRIQ_INI.VX2";
constexpr std::string_view kCrLf = "\r\n";

struct Group {
  std::string_view name;
  std::vector<std::string_view> keys;
};

// The section's groups and keys in the order they are written.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"Toggles",
       {"DROP_BAD_NODE", "PAUSE", "SOUND", "STICKY_LIST", "USE_EXT_REGIONS",
        "USE_NEW_FLAGS", "USE_PULL_DOWN"}},
      {"Clock / Calendar", {"CLOCK", "CLOCK_FORMAT"}},
      {"Video Defaults", {"MAX_REZ_GUI", "SCR_MAX_REZ", "VID_DEFAULT"}},
      {"Cursor Bar Colors", {"CBAR_BACK", "CBAR_FORE"}},
      {"Pull-Down Menu Colors",
       {"PBAR_SEL_BACK", "PBAR_SEL_FORE", "PBAR_TEXT_BACK", "PBAR_TEXT_FORE",
        "PBOX_BORDER", "PBOX_SEL_BACK", "PBOX_SEL_FORE", "PBOX_TEXT_BACK",
        "PBOX_TEXT_FORE"}},
      {"BRIQansi Colors",
       {"COLOR[0]", "COLOR[1]", "COLOR[2]", "COLOR[3]", "COLOR[4]", "COLOR[5]",
        "COLOR[6]", "COLOR[7]", "COLOR[8]", "COLOR[9]"}},
      {"Optional Lines", {"OPT_LINES", "OPT_VAL"}},
      {"Security", {"AUTO_REPAIR", "SAFETY", "USE_SYS_PASS"}},
      {"Miscellaneous",
       {"MAX_RETRY", "OFFSET_DATA_PATH", "OFFSET_GFILES_PATH", "OFFSET_SYS_NUM",
        "OFFSET_SYS_PASS", "OFFSET_TEMP_PATH"}},
  };
  return groups;
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// A number in its print form: digits and the trailing blank (the sign
// position is the blank after "=").
std::string NumberText(int n) { return std::to_string(n) + " "; }

std::string ValueText(const Settings& set, const OptionDef& option) {
  switch (option.kind) {
    case OptionKind::kFlag:
      return OnOff(set.*option.flag);
    case OptionKind::kAutoRepair:
      switch (set.auto_repair) {
        case AutoRepair::kNo:
          return "NO";
        case AutoRepair::kYes:
          return "YES";
        case AutoRepair::kAsk:
          return "ASK";
      }
      return "ASK";
    case OptionKind::kNumber:
    case OptionKind::kRows:
      return NumberText(set.*option.number);
    case OptionKind::kClockFormat: {
      const ClockFormat& f = set.clock_format;
      return std::string(1, f.day) + "," + std::string(1, f.month) + "," +
             std::to_string(f.hours) + "," + OnOff(f.seconds == 255) + "," +
             OnOff(f.chime == 255);
    }
    case OptionKind::kColor:
      return NumberText(set.color[static_cast<size_t>(option.color)]);
  }
  return "";
}

std::string Padded(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The reader takes the section header in any case, so the writer must
// replace it in any case too: otherwise the settings written would land in
// a second section that the next start never reads.
bool IsSectionHeader(std::string_view line) {
  const std::string_view head = TrimBlanks(line).substr(0, 7);
  if (head.size() != 7) return false;
  for (size_t i = 0; i < 7; ++i) {
    if (std::toupper(static_cast<unsigned char>(head[i])) != "[VEXA2]"[i]) {
      return false;
    }
  }
  return true;
}

// One line of the old file with the line end it had ("" for a last line
// without one).
struct FileLine {
  std::string text;
  std::string end;
};

std::vector<FileLine> SplitLines(const std::string& bytes) {
  std::vector<FileLine> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t brk = bytes.find_first_of("\r\n", pos);
    if (brk == std::string::npos) {
      lines.push_back({bytes.substr(pos), ""});
      break;
    }
    const bool crlf =
        bytes[brk] == '\r' && brk + 1 < bytes.size() && bytes[brk + 1] == '\n';
    const size_t len = crlf ? 2 : 1;
    lines.push_back({bytes.substr(pos, brk - pos), bytes.substr(brk, len)});
    pos = brk + len;
  }
  return lines;
}

// The line end of the file: that of its first line; CR LF, as DOS text
// files have, for a file without one.
std::string LineEnd(const std::vector<FileLine>& lines) {
  if (!lines.empty() && !lines.front().end.empty()) return lines.front().end;
  return std::string(kCrLf);
}

// The new content of BRIQ.INI from the old one: every [VEXA2] section
// replaced by the new section, or the new section appended.
std::string MergeSection(const std::string& old_bytes, const Settings& set) {
  const std::vector<FileLine> lines = SplitLines(old_bytes);
  const std::string eol = LineEnd(lines);
  const std::vector<std::string> section = IniSection(set);
  std::string out;
  auto put = [&](std::string_view text, std::string_view end) {
    out += text;
    out += end.empty() ? std::string_view(eol) : end;
  };
  auto put_section = [&] {
    for (const std::string& s : section) put(s, eol);
  };
  bool replaced = false;
  size_t i = 0;
  while (i < lines.size()) {
    if (!IsSectionHeader(lines[i].text)) {
      put(lines[i].text, lines[i].end);
      ++i;
      continue;
    }
    put_section();
    replaced = true;
    ++i;
    if (i < lines.size()) {
      put("", eol);
      // The old section's lines go, up to the next section, which is looked
      // at again (it may be a second [VEXA2] section).
      while (i < lines.size() && !StartsIniSection(lines[i].text)) ++i;
    }
  }
  if (!replaced) {
    if (!lines.empty()) put("", eol);
    put_section();
  }
  return out;
}

// An error of the writer: on the message lines with a pause, or while the
// program starts up, on the console.
void WriterError(App& app, const std::string& text) {
  const std::string message = std::string("\a") + "Error: " + text;
  if (app.scr.console_mode) {
    ConsoleLine(app, message);
    return;
  }
  Message(app, 1, message);
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
}

// The whole content of an open file.
int ReadAll(OpenFile& file, std::string* bytes) {
  bytes->clear();
  int64_t length = 0;
  if (const int e = file.Length(&length); e != 0) return e;
  constexpr int64_t kPiece = 65536;
  for (int64_t at = 0; at < length; at += kPiece) {
    const size_t n = static_cast<size_t>(std::min(kPiece, length - at));
    std::string piece(n, '\0');
    size_t got = 0;
    if (const int e = file.Get(at + 1, piece.data(), n, &got); e != 0) {
      return e;
    }
    *bytes += piece.substr(0, got);
    if (got < n) break;
  }
  return 0;
}

// Opens a file through the file access layer and reads it whole: its file
// number, kept open (and locked) for the caller; 0 when it cannot be
// opened, or after a read error has been reported under `operation`.
int16_t OpenAndRead(App& app, std::string_view mode, const std::string& path,
                    std::string_view operation, std::string* bytes) {
  const int16_t fn = FOpen(app, mode, path, 0, true);
  if (fn == 0) return 0;
  if (const int e = ReadAll(*FFile(app, fn), bytes); e != 0) {
    FClose(app, fn);
    ErrLog(app, e, operation);
    return 0;
  }
  return fn;
}

// Writes the new content into the temporary file of a replacement.
int WriteWhole(PlatformFile& file, const std::string& bytes) {
  return file.WriteAt(0, bytes.data(), bytes.size());
}

// The file under its fixed name, in whatever letter case it exists; the
// name as given when it does not.
std::string ExistingOr(App& app, const std::string& path) {
  const std::string found = app.sys.fs.Resolve(path);
  return found.empty() ? path : found;
}

std::string TempPath(const App& app) {
  return app.start.start_dir + "/" + std::string(kTempName);
}

}  // namespace

std::vector<std::string> IniSection(const Settings& set) {
  std::vector<std::string> lines = {"[VEXA2]"};
  bool first = true;
  for (const Group& group : Groups()) {
    if (!first) lines.emplace_back();
    first = false;
    lines.push_back("    ; -----| " + std::string(group.name) + " |-----");
    for (std::string_view key : group.keys) {
      const OptionDef& option = kOptions[static_cast<size_t>(OptionIndex(key))];
      std::string value = ValueText(set, option);
      if (key == "AUTO_REPAIR" || key == "SAFETY") {
        value =
            Padded(value, 8) + "; " + "<<<" + " RTFM before changing! " + "<<<";
      }
      lines.push_back("    " + Padded(key, 19) + "= " + value);
    }
  }
  return lines;
}

void WriteINI(App& app, bool backup) {
  if (backup) BackupINI(app);
  const std::string& dir = app.start.start_dir;
  const std::string path = dir + "/" + std::string(kIniName);
  const std::string found = app.sys.fs.Resolve(path);
  const bool exists = !found.empty();

  // The old file stays open, locked against other writers, until the new
  // one has taken its place.
  std::string old_bytes;
  const int16_t old =
      exists ? OpenAndRead(app, "B", path, "WriteINI", &old_bytes) : 0;
  if (exists && old == 0) {
    WriterError(app, "Unable to " + std::string("open ") + path + "!");
    return;
  }
  FileReplacement temp(app.sys.fs, exists ? found : path, TempPath(app));
  if (temp.Create() != 0) {
    FClose(app, old);
    WriterError(app, "Unable to " +
                         std::string(exists ? "rewrite " : "create ") + path +
                         "!");
    return;
  }
  if (app.scr.console_mode) {
    ConsoleLine(
        app, std::string(1, static_cast<char>(254)) + " " + "Writing " + path);
  } else {
    Message(app, 1, "Writing " + path);
    Message(app, 2, "");
  }
  int e = WriteWhole(temp.File(), MergeSection(old_bytes, app.set));
  if (e == 0) e = temp.Commit(old != 0 ? &FFile(app, old)->Raw() : nullptr);
  if (e != 0) temp.Discard();
  FClose(app, old);
  if (e != 0) {
    ErrLog(app, e, "WriteINI");
    WriterError(app, "Unable to " + std::string("rewrite ") + path + "!");
    return;
  }
  Delay(app, 1, true);
}

void BackupINI(App& app) {
  const std::string& dir = app.start.start_dir;
  std::string bytes;
  const int16_t ini = OpenAndRead(app, "I", dir + "/" + std::string(kIniName),
                                  "BackupINI", &bytes);
  if (ini == 0) return;
  // An older backup is replaced under its lock and keeps its attributes; a
  // first backup takes those of the file it copies.
  const std::string backup =
      ExistingOr(app, dir + "/" + std::string(kBackupName));
  const bool replaces = !app.sys.fs.Resolve(backup).empty();
  const int16_t old = replaces ? FOpen(app, "B", backup, 0, true) : 0;
  if (replaces && old == 0) {
    FClose(app, ini);
    return;
  }
  const int e =
      ReplaceFile(app.sys.fs, backup, TempPath(app),
                  &FFile(app, old != 0 ? old : ini)->Raw(),
                  [&](PlatformFile& f) { return WriteWhole(f, bytes); });
  FClose(app, old);
  FClose(app, ini);
  if (e != 0) ErrLog(app, e, "BackupINI");
}

}  // namespace vx2
