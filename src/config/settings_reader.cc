#include "config/settings_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "files/file_access.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

constexpr char kBullet = static_cast<char>(254);
constexpr std::string_view kIniName = "BRIQ.INI";
// Far beyond any setting's line (the file's other sections belong to the
// BBS and are only passed over): the rest of a longer line is skipped.
constexpr size_t kIniLineMax = 1024;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// A line of the file as the reader sees it: without its comment, tabs as
// blanks, trimmed.
std::string CleanLine(std::string line) {
  const size_t semi = line.find(';');
  if (semi != std::string::npos) line.resize(semi);
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  return std::string(Trim(line));
}

// A number as the settings write it: digits with at most one point.
bool IsNumber(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return false;
  bool point = false;
  for (char c : s) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// The value of a number option, nothing when it is refused.
std::optional<int> NumberValue(const OptionDef& option,
                               std::string_view value) {
  const std::string_view cut = value.substr(0, static_cast<size_t>(option.cut));
  if (!IsNumber(cut)) return std::nullopt;
  const std::string text(Trim(cut));
  const double v = std::strtod(text.c_str(), nullptr);
  if (v < option.low || v > option.high) return std::nullopt;
  return static_cast<int>(std::nearbyint(v));
}

// CLOCK_FORMAT: weekday style, month style, hours, seconds, chime.
std::optional<ClockFormat> ClockValue(std::string_view value) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    fields.push_back(Upper(Trim(value.substr(
        start, comma == std::string_view::npos ? std::string_view::npos
                                               : comma - start))));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 5) return std::nullopt;
  auto style = [](const std::string& f) -> std::optional<char> {
    if (f == "L" || f == "LONG" || f == "S" || f == "SHORT" || f == "N" ||
        f == "NONE") {
      return f[0];
    }
    return std::nullopt;
  };
  const std::optional<char> day = style(fields[0]);
  const std::optional<char> month = style(fields[1]);
  const std::optional<bool> seconds = FlagWord(fields[3]);
  const std::optional<bool> chime = FlagWord(fields[4]);
  if (!day || !month || !seconds || !chime) return std::nullopt;
  if (fields[2] != "12" && fields[2] != "24") return std::nullopt;
  ClockFormat f;
  f.day = *day;
  f.month = *month;
  f.hours = fields[2] == "12" ? 12 : 24;
  f.seconds = *seconds ? 255 : 0;
  f.chime = *chime ? 255 : 0;
  return f;
}

}  // namespace

bool StartsIniSection(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '[';
}

int OptionIndex(std::string_view key) {
  for (int i = 0; i < kOptionCount; ++i) {
    if (kOptions[static_cast<size_t>(i)].key == key) return i;
  }
  return -1;
}

std::optional<bool> FlagWord(std::string_view value) {
  const std::string w = Upper(Trim(value));
  if (w == "Y" || w == "YES" || w == "ON" || w == "1" || w == "TRUE") {
    return true;
  }
  if (w == "N" || w == "NO" || w == "OFF" || w == "0" || w == "FALSE") {
    return false;
  }
  return std::nullopt;
}

bool ApplyOption(Settings& set, const OptionDef& option,
                 std::string_view value) {
  value = Trim(value);
  switch (option.kind) {
    case OptionKind::kFlag: {
      const std::optional<bool> v = FlagWord(value);
      if (!v) return false;
      set.*option.flag = *v;
      return true;
    }
    case OptionKind::kAutoRepair: {
      const std::optional<bool> v = FlagWord(value);
      const std::string w = Upper(value);
      if (v) {
        set.auto_repair = *v ? AutoRepair::kYes : AutoRepair::kNo;
      } else if (w == "A" || w == "ASK" || w == "2") {
        set.auto_repair = AutoRepair::kAsk;
      } else {
        return false;
      }
      return true;
    }
    case OptionKind::kNumber:
    case OptionKind::kRows: {
      const std::optional<int> v = NumberValue(option, value);
      if (!v || (option.kind == OptionKind::kRows && *v != 25 && *v != 43 &&
                 *v != 50)) {
        if (option.zero_when_refused) set.*option.number = 0;
        return false;
      }
      set.*option.number = *v;
      return true;
    }
    case OptionKind::kClockFormat: {
      const std::optional<ClockFormat> v = ClockValue(value);
      if (!v) return false;
      set.clock_format = *v;
      return true;
    }
    case OptionKind::kColor: {
      const std::optional<int> v = NumberValue(option, value);
      if (!v) return false;
      set.color[static_cast<size_t>(option.color)] = static_cast<uint8_t>(*v);
      return true;
    }
  }
  return false;
}

void BadLine(App& app, std::string_view key, std::string_view value) {
  std::string line = std::string(1, kBullet) + " " + "Invalid " + "line '";
  line += key;
  if (!value.empty()) {
    line += " = ";
    line += value;
  }
  line += "' in ";
  line += kIniName;
  ConsoleLine(app, line);
  app.ini.bad_line = true;
}

int CountOpts(const App& app) {
  int n = 0;
  for (bool f : app.ini.found) n += f ? 1 : 0;
  return n;
}

bool IniNeedsUpdate(const App& app) {
  return !app.ini.section_found || CountOpts(app) < kOptionCount ||
         app.ini.bad_line;
}

void ReadINI(App& app) {
  app.ini = SettingsFileState{};
  const std::string path = app.start.start_dir + "/" + std::string(kIniName);
  const int16_t fn = FOpen(app, "I", path, 0, true);
  if (fn == 0) return;
  OpenFile* file = FFile(app, fn);
  ConsoleLine(app, std::string(1, kBullet) + " " + "Reading " + path);

  // Lines until the end of the file; false at the end, and after a read
  // error has been reported.
  auto next = [&](std::string* line) {
    const int e = file->LineInput(line, kIniLineMax);
    if (e == 0) return true;
    if (e != err::kInputPastEnd) ErrLog(app, e, "ReadINI");
    return false;
  };

  std::string raw;
  while (next(&raw)) {
    if (Upper(CleanLine(raw)) == "[VEXA2]") {
      app.ini.section_found = true;
      break;
    }
  }
  if (app.ini.section_found) {
    while (next(&raw)) {
      if (StartsIniSection(raw)) break;  // the next section
      const std::string line = CleanLine(raw);
      const size_t eq = line.size() > 1 ? line.find('=', 1) : std::string::npos;
      if (eq == std::string::npos) {
        if (!line.empty()) BadLine(app, line, "");
        continue;
      }
      const std::string key = Upper(Trim(std::string_view(line).substr(0, eq)));
      const std::string value(Trim(std::string_view(line).substr(eq + 1)));
      if (app.start.noini) continue;
      const int index = OptionIndex(key);
      if (index < 0) {
        BadLine(app, key, value);
        continue;
      }
      bool& found = app.ini.found[static_cast<size_t>(index)];
      if (found) {
        app.ini.bad_line = true;  // a repeated option: the first one counts
        continue;
      }
      if (!ApplyOption(app.set, kOptions[static_cast<size_t>(index)], value)) {
        BadLine(app, key, value);
        continue;
      }
      found = true;
    }
  }
  app.ini.ext_regions_line =
      app.ini.found[static_cast<size_t>(OptionIndex("USE_EXT_REGIONS"))];
  FClose(app, fn);
}

}  // namespace vx2
