#include "items/helpers.h"

#include <array>
#include <cstring>

#include "platform/clock.h"
#include "ui/app.h"

namespace vx2 {
namespace {

constexpr std::array<int, 12> kDaysPerMonth = {31, 28, 31, 30, 31, 30,
                                               31, 31, 30, 31, 30, 31};

constexpr char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// Text files are read through a buffer of this size; low-memory mode keeps
// it small.
constexpr int32_t kTextBufferSize = 16384;
constexpr int32_t kLowMemoryTextBufferSize = 2048;

// The two characters after "|" of a colour code: "00" to "23" or "B0" to
// "B7" in character order (of unsigned characters, as texts compare).
bool IsPipeCode(unsigned char a, unsigned char b) {
  return (a == '0' && b >= '0') || a == '1' || (a == '2' && b <= '3') ||
         (a == 'B' && b >= '0' && b <= '7');
}

// The characters of a text without its pipe codes: "|" and two characters
// between "00" and "23" or between "B0" and "B7", compared in character
// order after upper-casing. `put` takes each run between the codes.
// Returns whether a code took a CR with it ("|1" or "|2" right before a CR
// is one, the CR comparing below "3") or stood right after a CR.
template <typename Put>
bool WithoutPipeCodes(std::string_view text, Put put) {
  bool took_cr = false;
  size_t run = 0;
  for (size_t at = text.find('|'); at != std::string_view::npos;
       at = text.find('|', at)) {
    if (at + 2 < text.size() &&
        IsPipeCode(Upper(text[at + 1]), Upper(text[at + 2]))) {
      took_cr |= text[at + 2] == '\r' || (at > 0 && text[at - 1] == '\r');
      put(text.substr(run, at - run));
      at += 3;
      run = at;
    } else {
      ++at;
    }
  }
  put(text.substr(run));
  return took_cr;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t ComputeMonth(int year, int month, int day) {
  int32_t days = 0;
  for (int y = 1970; y < year; ++y) days += IsLeapYear(y) ? 366 : 365;
  // A month out of range must not read past the table.
  for (int m = 1; m < month && m <= 12; ++m) {
    days += kDaysPerMonth[static_cast<size_t>(m - 1)];
  }
  if (IsLeapYear(year) && month > 2) ++days;
  return days + day - 1;
}

int64_t Stamp(App& app) {
  // One reading of the clock for both the date and the time, so that a
  // stamp taken at midnight never mixes two days.
  const LocalTime t = BreakDown(app.sys.clock.NowMs());
  return static_cast<int64_t>(ComputeMonth(t.year, t.month, t.day)) * 86400 +
         t.hour * 3600 + t.minute * 60 + t.second;
}

int32_t FindAge(App& app, int64_t stamp) { return AgeHours(Stamp(app), stamp); }

std::string Format(std::string_view digits) {
  std::string out(digits);
  if (out.size() <= 3) return out;
  for (size_t cut = out.size() - 3; cut > 0; cut = cut > 3 ? cut - 3 : 0) {
    out.insert(cut, 1, ',');
  }
  return out;
}

bool IsNum(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (s.empty()) return false;
  bool point = false;
  for (char c : s) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

std::string CFix(std::string_view text) {
  std::string out(text.substr(0, text.find('\0')));
  const size_t last = out.find_last_not_of(' ');
  out.erase(last == std::string::npos ? 0 : last + 1);
  return out;
}

bool AppendNoColor(std::string_view text, std::string* out) {
  // Heart codes: code 3 and a digit. When there are any they come off
  // first, and the pipe codes then off what is left, in place.
  if (text.find('\3') == std::string_view::npos) {
    return WithoutPipeCodes(text,
                            [&](std::string_view run) { out->append(run); });
  }
  const size_t base = out->size();
  bool hearts_by_cr = false;
  for (size_t at = 0; at < text.size();) {
    const size_t p = text.find('\3', at);
    if (p == std::string_view::npos || p + 1 >= text.size()) {
      out->append(text.substr(at));
      break;
    }
    const bool code = IsDigit(text[p + 1]);
    hearts_by_cr |= code && p > 0 && text[p - 1] == '\r';
    out->append(text.substr(at, p - at + (code ? 0 : 1)));
    at = code ? p + 2 : p + 1;
  }
  // The runs between the pipe codes move down over them.
  char* left = out->data() + base;
  size_t kept = 0;
  const bool took_cr = WithoutPipeCodes(
      std::string_view(left, out->size() - base), [&](std::string_view run) {
        if (left + kept != run.data()) {
          std::memmove(left + kept, run.data(), run.size());
        }
        kept += run.size();
      });
  out->resize(base + kept);
  return took_cr || hearts_by_cr;
}

std::string NoColor(std::string s) {
  std::string out;
  out.reserve(s.size());
  AppendNoColor(s, &out);
  return out;
}

std::string NoTabs(std::string text) {
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  return text;
}

double B36code(std::string_view text) {
  double value = 0;
  for (char c : TrimBlanks(text)) {
    c = Upper(c);
    int digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    value = value * 36 + digit;
  }
  return value;
}

std::string FAdjust(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  const std::string dir = path.substr(0, name_at);
  std::string name = path.substr(name_at);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
    const size_t second = name.find('.', dot + 1);
    if (second != std::string::npos) name.erase(second);
    if (dot >= 8) {
      name = name.substr(0, 8) + "." + name.substr(dot + 1, 3);
    } else {
      name = name.substr(0, dot + 4);
    }
  } else if (name.size() > 8) {
    name = (name.substr(0, 8) + "." + name.substr(8)).substr(0, 12);
  }
  return dir + name;
}

int64_t DFree(App& app, const std::string& dir) {
  const std::string where = dir.empty() ? "." : dir;
  if (!app.sys.fs.DirExists(where)) return -1;
  const int64_t free = app.sys.fs.FreeBytes(where);
  if (free < 0) return -1;
  // The cluster size is not told on this system: text files get the
  // standard buffer.
  app.text_buffer_size =
      app.start.lomem ? kLowMemoryTextBufferSize : kTextBufferSize;
  return free;
}

int VideoMode(App& app) {
  const int rows = app.sys.screen.Rows();
  return (rows == 25 || rows == 43 || rows == 50) ? rows : 25;
}

std::string LeftIn(std::string text, int width) {
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

std::string RightIn(const std::string& text, int width) {
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

}  // namespace vx2
