#include "output/settings_writer.h"

#include <cctype>
#include <memory>
#include <string_view>

#include "items/file_access.h"
#include "platform/error_numbers.h"
#include "startup/app.h"
#include "startup/err_log.h"
#include "startup/settings_reader.h"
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

bool StartsSection(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  return !t.empty() && t[0] == '[';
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
      while (i < lines.size() && !StartsSection(lines[i].text)) ++i;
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

// The whole content of a file opened for input.
int ReadAll(OpenFile& file, std::string* bytes) {
  bytes->clear();
  int64_t length = 0;
  if (const int e = file.Length(&length); e != 0) return e;
  while (static_cast<int64_t>(bytes->size()) < length) {
    std::string chunk;
    const int e = file.ReadChars(
        static_cast<size_t>(length - static_cast<int64_t>(bytes->size())),
        &chunk);
    if (e != 0 && e != err::kInputPastEnd) return e;
    if (chunk.empty()) break;
    *bytes += chunk;
  }
  return 0;
}

// Reads a file through the file access layer; false when it cannot be
// opened, or after a read error has been reported under `operation`.
bool ReadFile(App& app, const std::string& path, std::string_view operation,
              std::string* bytes) {
  const int16_t fn = FOpen(app, "I", path, 0, true);
  if (fn == 0) return false;
  const int e = ReadAll(*FFile(app, fn), bytes);
  FClose(app, fn);
  if (e != 0) {
    ErrLog(app, e, operation);
    return false;
  }
  return true;
}

// The temporary file of a replacement: created anew (never through a
// planted link), written whole in one call, flushed to the disk, then
// renamed over the file it replaces; until the rename the old file is
// untouched. It is no file of the file table: no other program knows it
// yet, so it needs neither a lock nor retries, and a failed write must
// leave no buffered bytes behind that a later close would try again.
class Replacement {
 public:
  Replacement(App& app, std::string dir)
      : app_(app),
        dir_(std::move(dir)),
        path_(dir_ + "/" + std::string(kTempName)) {}
  ~Replacement() { Discard(); }

  int Create() {
    app_.sys.fs.Delete(path_);
    OpenRequest request;
    request.path = path_;
    request.access = FileAccess::kWrite;
    request.exclusive = true;
    return app_.sys.fs.Open(request, &file_);
  }

  int Commit(const std::string& bytes, const std::string& target) {
    if (const int e = file_->WriteAt(0, bytes.data(), bytes.size()); e != 0) {
      return e;
    }
    if (const int e = file_->Sync(); e != 0) return e;
    file_.reset();
    if (const int e = app_.sys.fs.Rename(path_, target); e != 0) return e;
    committed_ = true;
    // The rename is done; a failing flush of the directory changes nothing
    // that could be repaired here.
    app_.sys.fs.SyncDir(dir_);
    return 0;
  }

 private:
  void Discard() {
    if (committed_) return;
    const bool made = file_ != nullptr || !app_.sys.fs.Resolve(path_).empty();
    file_.reset();
    if (made) app_.sys.fs.Delete(path_);
    committed_ = true;
  }

  App& app_;
  std::string dir_;
  std::string path_;
  std::unique_ptr<PlatformFile> file_;
  bool committed_ = false;
};

// The file under its fixed name, in whatever letter case it exists; the
// name as given when it does not.
std::string ExistingOr(App& app, const std::string& path) {
  const std::string found = app.sys.fs.Resolve(path);
  return found.empty() ? path : found;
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

  std::string old_bytes;
  if (exists && !ReadFile(app, path, "WriteINI", &old_bytes)) {
    WriterError(app, "Unable to " + std::string("open ") + path + "!");
    return;
  }
  Replacement temp(app, dir);
  if (temp.Create() != 0) {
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
  const int e =
      temp.Commit(MergeSection(old_bytes, app.set), exists ? found : path);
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
  if (!ReadFile(app, dir + "/" + std::string(kIniName), "BackupINI", &bytes)) {
    return;
  }
  Replacement temp(app, dir);
  if (temp.Create() != 0) return;
  const int e =
      temp.Commit(bytes, ExistingOr(app, dir + "/" + std::string(kBackupName)));
  if (e != 0) ErrLog(app, e, "BackupINI");
}

}  // namespace vx2
