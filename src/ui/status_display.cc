#include "ui/status_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "ui/app.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

constexpr char kMark = static_cast<char>(254);
constexpr char kFill = static_cast<char>(205);
constexpr uint8_t kLeftEnd = 181;
constexpr uint8_t kRightEnd = 198;

constexpr std::array<std::string_view, 7> kDayNames = {
    "Sunday",   "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The clock text, built on the stack: it is made on every keyboard poll.
class ClockText {
 public:
  void Add(std::string_view s) {
    for (char c : s) Add(c);
  }
  void Add(char c) {
    if (len_ < buf_.size()) buf_[len_++] = c;
  }
  // n in decimal, at least `digits` digits with leading zeros.
  void AddNumber(int n, int digits) {
    std::array<char, 12> d{};
    int k = 0;
    unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
    do {
      d[static_cast<size_t>(k++)] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0 && k < 12);
    while (k < digits && k < 12) d[static_cast<size_t>(k++)] = '0';
    while (k > 0) Add(d[static_cast<size_t>(--k)]);
  }
  std::string_view View() const { return {buf_.data(), len_}; }

 private:
  std::array<char, 64> buf_{};
  size_t len_ = 0;
};

std::string_view OrdinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

// " " + date + " ", character 254, " " + time + " ".
ClockText BuildClock(const ClockFormat& f, const LocalTime& t) {
  ClockText out;
  out.Add(' ');
  const std::string_view day = kDayNames[static_cast<size_t>(t.weekday % 7)];
  if (f.day == 'S') {
    out.Add(day.substr(0, 3));
    out.Add(' ');
  } else if (f.day == 'L') {
    out.Add(day);
    out.Add(' ');
  }
  const std::string_view month =
      kMonthNames[static_cast<size_t>(std::clamp(t.month, 1, 12) - 1)];
  if (f.month == 'S') {
    out.Add(month.substr(0, 3));
  } else if (f.month == 'L') {
    out.Add(month);
  }
  if (f.month == 'N') {
    // The system date: mm-dd-yyyy.
    out.AddNumber(t.month, 2);
    out.Add('-');
    out.AddNumber(t.day, 2);
    out.Add('-');
    out.AddNumber(t.year, 4);
  } else {
    out.Add(' ');
    out.AddNumber(t.day, 1);
    out.Add(OrdinalSuffix(t.day));
    out.Add(", ");
    out.AddNumber(t.year, 1);
  }
  out.Add(' ');
  out.Add(kMark);
  out.Add(' ');

  // The system time hh:mm:ss (hh:mm without the seconds), then the 12-hour
  // form and the removal of a leading zero.
  int hour = t.hour;
  std::string_view half;
  if (f.hours == 12) {
    half = hour > 11 ? "pm" : "am";
    if (hour > 11) hour -= 12;
    if (hour == 0) hour = 12;
  }
  if (hour >= 10) out.Add(static_cast<char>('0' + hour / 10));
  out.Add(static_cast<char>('0' + hour % 10));
  out.Add(':');
  out.AddNumber(t.minute, 2);
  if (f.seconds != 0) {
    out.Add(':');
    out.AddNumber(t.second, 2);
  }
  out.Add(half);
  out.Add(' ');
  return out;
}

// Paints the 47-column clock field of row 1 unless exactly this text is
// already there and nothing has been painted since.
void PaintClock(App& app, const LocalTime& t) {
  CellScreen& s = app.sys.screen;
  const ClockText clock = BuildClock(app.set.clock_format, t);
  const std::string_view text = clock.View();
  if (s.Version() == app.scr.clock_version && text == app.scr.clock_text) {
    return;
  }
  const uint8_t frame = MakeAttr(4, 7);
  const uint8_t face = MakeAttr(0, 7);
  int col = ms::kClockCol;
  const int fill =
      std::max(0, ms::kClockTextWidth - static_cast<int>(text.size()));
  for (int i = 0; i < fill; ++i) {
    s.Set(ms::kTopRow, col++, Cell{static_cast<uint8_t>(kFill), frame});
  }
  s.Set(ms::kTopRow, col++, Cell{kLeftEnd, frame});
  for (char c : text) {
    s.Set(ms::kTopRow, col++, Cell{static_cast<uint8_t>(c), face});
  }
  s.Set(ms::kTopRow, col, Cell{kRightEnd, frame});
  app.scr.clock_text.assign(text);
  app.scr.clock_version = s.Version();
}

// Once in the first second of every hour: 2000 Hz, a pause, 2000 Hz.
void Chime(App& app, const LocalTime& t) {
  if (!app.set.sound || app.set.clock_format.chime != 255) return;
  if (t.minute == 0 && t.second == 0) {
    if (!app.scr.chimed) {
      Tone(app, 2000, 2);
      Tone(app, kSilentHz, 1);
      Tone(app, 2000, 2);
      app.scr.chimed = true;
    }
  } else {
    app.scr.chimed = false;
  }
}

std::string MarkOf(bool on) { return std::string(1, on ? kMark : ' '); }

}  // namespace

void ShowClock(App& app, bool draw) {
  const LocalTime t = BreakDown(app.sys.clock.NowMs());
  if (draw) PaintClock(app, t);
  Chime(app, t);
}

void ShowFree(App& app, const std::string& dir) {
  // Drive letters do not exist here: the field shows "/" for the file
  // system that holds the packet directory, and that file system's free
  // space.
  if (dir.empty()) return;
  const int64_t bytes = app.sys.fs.FreeBytes(dir);
  std::string text;
  if (bytes < 0 || bytes > INT32_MAX) {
    // Beyond what a signed 32-bit count holds, or unknown. The trailing
    // blank wipes the last cell of a longer number painted before.
    text = "+2048 MB ";
  } else {
    // "####.#": tenths of a megabyte, rounded half up, right-aligned in 6.
    const int64_t tenths = (bytes * 10 + 524288) / 1048576;
    std::string number =
        std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
    text = number + " MB";
  }
  PrintAt(app, ms::kTopRow, ms::kDriveCol, 0, 7, "/");
  PrintAt(app, ms::kTopRow, ms::kFreeCol, 0, 7, text);
}

void ShowStat(App& app) {
  ShowFree(app, app.pkt.dir);
  const Settings& set = app.set;
  const int row = app.scr.lines;
  PrintAt(app, row, ms::kPauseMarkCol, 11, 1, MarkOf(set.pause));
  PrintAt(app, row, ms::kSoundMarkCol, 11, 1, MarkOf(set.sound));
  PrintAt(app, row, ms::kMaxRezMarkCol, 11, 1, MarkOf(set.scr_max_rez));
  PrintAt(app, row, ms::kRowsCol, 11, 1,
          " " + std::to_string(set.scr_max_rez ? set.vid_default : 25));
  PrintAt(app, row, ms::kOptLinesMarkCol, 11, 1, MarkOf(set.opt_lines));
  PrintAt(app, row, ms::kOptValCol, 11, 1, " " + std::to_string(set.opt_val));
}

void ShowPct(App& app, int row, int col, double fraction) {
  double pct = fraction * 100.0;
  if (!(pct >= 0.0)) pct = 0.0;  // also a fraction that is not a number
  pct = std::min(pct, 100.0);
  double bar = std::clamp(pct / 4.0, 0.0, 25.0);
  std::string cells(static_cast<size_t>(bar), static_cast<char>(219));
  if (bar - std::floor(bar) >= 0.5) {
    cells.push_back(static_cast<char>(221));
    bar += 1.0;
  }
  const int blanks = 25 - static_cast<int>(bar);
  if (blanks > 0) cells.append(static_cast<size_t>(blanks), ' ');
  PrintAt(app, row, col, 12, 1, cells);

  // " ###%": the percentage rounded, right-aligned in three columns.
  std::string number = std::to_string(static_cast<int>(std::floor(pct + 0.5)));
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  app.sys.screen.SetColor(14, 1);
  app.sys.screen.Print(" " + number + "%");
}

void VertiBar(App& app, int col, int top, int bottom, int32_t total,
              int32_t current) {
  PrintAt(app, top, col, current > 1 ? 15 : 8, 1,
          std::string(1, static_cast<char>(24)));
  PrintAt(app, bottom, col, current < total ? 15 : 8, 1,
          std::string(1, static_cast<char>(25)));
  for (int r = top + 1; r <= bottom - 1; ++r) {
    PrintAt(app, r, col, 14, 1, std::string(1, static_cast<char>(176)));
  }
  if (bottom - top < 2) return;  // no room for a thumb
  double thumb = top + 1;
  if (total > 0) {
    thumb = top + static_cast<double>(current) * (bottom - top - 1) /
                      static_cast<double>(total);
    thumb = std::clamp(thumb, static_cast<double>(top + 1),
                       static_cast<double>(bottom - 1));
  }
  if (current == 1) thumb = top + 1;
  if (current == total) thumb = bottom - 1;
  PrintAt(app, static_cast<int>(thumb), col, 14, 1,
          std::string(1, static_cast<char>(219)));
}

}  // namespace vx2
