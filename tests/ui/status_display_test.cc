/*
 * Checks the small status fields: the percentage bar, the vertical scroll bar, the clock with its
 * hourly chime, the free-space field and the marks on the last row. The inputs are set directly
 * through the test clock, the settings or a substitute file service, and the resulting cells are
 * compared with their colours. ShowClock carries state between calls: it skips painting when
 * neither its text nor the screen has changed, and scr.chimed keeps it from sounding twice in the
 * same second. The order of clock changes and calls in those tests is therefore part of what they
 * check.
 */
#include "ui/status_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/test_app.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using test::TestApp;

// Held as char so they can be joined with text in a std::string. Comparing with a cell needs a
// cast back to uint8_t, because these codes are negative where char is signed.
const char kFull = static_cast<char>(219);
const char kHalf = static_cast<char>(221);
const char kMark = static_cast<char>(254);
const char kFill = static_cast<char>(205);

// ---------------------------------------------------------------- ShowPct

struct PctCase {
  double fraction;
  int full;
  bool half;
  std::string pct;
};

TEST(ShowPctTest, BarAndPercentage) {
  // The bar has 25 cells. A fraction of 0.5 gives 12.5, so 12 full blocks and a half one; 0.333
  // gives 8.325, too little for a half block. Values outside 0 to 1 are limited to that range, and
  // a value that is not a number counts as 0.
  const PctCase cases[] = {
      {0.5, 12, true, " 50%"},
      {1.7, 25, false, "100%"},
      {1.0, 25, false, "100%"},
      {0.0, 0, false, "  0%"},
      {-0.3, 0, false, "  0%"},
      {0.98, 24, true, " 98%"},  // the half block fills the 25th cell
      {0.333, 8, false, " 33%"},
      {0.995, 24, true, "100%"},  // 99.5 rounds up
      {std::numeric_limits<double>::quiet_NaN(), 0, false, "  0%"},
  };
  for (const PctCase& c : cases) {
    SCOPED_TRACE(c.fraction);
    TestApp t;
    t.screen.Reset(25);
    t.screen.Locate(1, 1);
    t.screen.Print(std::string(80, 'X'));
    ShowPct(t.app, 10, 20, c.fraction);
    std::string bar(static_cast<size_t>(c.full), kFull);
    if (c.half) bar.push_back(kHalf);
    // Cannot wrap below zero, because the case with 25 full blocks has no half block.
    bar.append(25 - bar.size(), ' ');
    EXPECT_EQ(t.Text(10, 20, 25), bar);
    // A blank and four characters of percentage fill columns 45 to 49, right behind the bar.
    EXPECT_EQ(t.Text(10, 45, 5), " " + c.pct);
    EXPECT_EQ(t.At(10, 20).attr, MakeAttr(12, 1));
    EXPECT_EQ(t.At(10, 44).attr, MakeAttr(12, 1));
    EXPECT_EQ(t.At(10, 45).attr, MakeAttr(14, 1));
    EXPECT_EQ(t.At(10, 49).attr, MakeAttr(14, 1));
    EXPECT_EQ(t.At(10, 50).ch, ' ');  // 30 columns, nothing beyond
    EXPECT_EQ(t.At(10, 19).ch, ' ');
  }
}

// --------------------------------------------------------------- VertiBar

struct BarCase {
  int32_t total;
  int32_t current;
  int thumb_row;
  int up_colour;
  int down_colour;
};

TEST(VertiBarTest, ArrowsTrackAndThumb) {
  // The arrows sit on rows 9 and 15, which leaves the five rows 10 to 14 for the track. The thumb
  // is at 9 + current * 5 / total, rounded down; entry 1 of 10 would give 9, the arrow's row, and
  // is held at 10. An arrow turns colour 8 when there is nothing further in its direction.
  const BarCase cases[] = {
      {10, 1, 10, 8, 15},  {10, 10, 14, 15, 8},
      {10, 5, 11, 15, 15},  // 9 + 5 * 5 / 10 = 11.5
      {10, 9, 13, 15, 15},  // 9 + 9 * 5 / 10 = 13.5
      {1, 1, 14, 8, 8},     // the only entry is also the last
      {0, 0, 14, 8, 8},     // an empty list does not divide by zero
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << "/" << c.total);
    TestApp t;
    VertiBar(t.app, 78, 9, 15, c.total, c.current);
    EXPECT_EQ(t.At(9, 78), (Cell{24, MakeAttr(c.up_colour, 1)}));
    EXPECT_EQ(t.At(15, 78), (Cell{25, MakeAttr(c.down_colour, 1)}));
    for (int row = 10; row <= 14; ++row) {
      const uint8_t want = row == c.thumb_row ? 219 : 176;
      EXPECT_EQ(t.At(row, 78), (Cell{want, MakeAttr(14, 1)})) << row;
    }
  }
}

// -------------------------------------------------------------- ShowClock

ClockFormat Format(char day, char month, int hours, int seconds,
                   int chime = 0) {
  // As the cases below show, S means a short name, L a long one, N the numeric date and X none.
  // Hours is 12 or 24, and 255 switches the seconds or the chime on.
  return ClockFormat{day, month, static_cast<uint8_t>(hours),
                     static_cast<uint8_t>(seconds),
                     static_cast<uint8_t>(chime)};
}

// The date and time parts are kept apart because the expected text puts a mark between them.
struct ClockCase {
  ClockFormat format;
  int year, month, day, hour, minute, second;
  std::string date;  // the date part
  std::string time;  // the time part
};

// The clock field of row 1, columns 33..79: fill, 181, the clock, 198.
void ExpectClockField(const TestApp& t, const std::string& clock) {
  // Protects the subtraction below, which would wrap to a huge size for a longer text. A failure
  // returns from this helper but does not stop the calling test.
  ASSERT_LE(clock.size(), 45u);
  // The clock is right-aligned, and fill takes up the rest. A clock of 28 characters leaves 17
  // fill cells, so character 181 stands at column 33 + 17 = 50 and the text covers columns 51 to
  // 78.
  const size_t fill = 45 - clock.size();
  const std::string field = std::string(fill, kFill) + static_cast<char>(181) +
                            clock + static_cast<char>(198);
  EXPECT_EQ(t.Text(1, 33, 47), field);
  for (int col = 33; col <= 79; ++col) {
    // The clock's own text is 0 on 7, while the fill and the two end pieces are 4 on 7.
    const bool face = col > 33 + static_cast<int>(fill) && col < 79;
    EXPECT_EQ(t.At(1, col).attr, face ? MakeAttr(0, 7) : MakeAttr(4, 7)) << col;
  }
  EXPECT_EQ(t.At(1, 80), Cell{});  // the field never reaches column 80
  EXPECT_EQ(t.At(1, 32), Cell{});
}

TEST(ShowClockTest, EveryFormat) {
  // The 12-hour cases cover both ends of the day: hour 0 reads 12 am and hour 12 reads 12 pm.
  // Minutes always have two digits here, whereas the hour has no leading zero, as in 0:05.
  const ClockCase cases[] = {
      // The example: Monday 5 January 1998, 14:07:33.
      {Format('S', 'S', 12, 0), 1998, 1, 5, 14, 7, 33, "Mon Jan 5th, 1998",
       "2:07pm"},
      {Format('S', 'S', 12, 0), 1998, 1, 5, 0, 5, 0, "Mon Jan 5th, 1998",
       "12:05am"},
      {Format('S', 'S', 12, 0), 1998, 1, 5, 12, 0, 0, "Mon Jan 5th, 1998",
       "12:00pm"},
      {Format('S', 'S', 12, 0), 1998, 1, 5, 11, 59, 0, "Mon Jan 5th, 1998",
       "11:59am"},
      {Format('S', 'S', 12, 0), 1998, 1, 5, 23, 1, 0, "Mon Jan 5th, 1998",
       "11:01pm"},
      {Format('S', 'S', 24, 0), 1998, 1, 5, 9, 30, 0, "Mon Jan 5th, 1998",
       "9:30"},
      {Format('S', 'S', 24, 0), 1998, 1, 5, 0, 5, 0, "Mon Jan 5th, 1998",
       "0:05"},
      {Format('S', 'S', 24, 255), 1998, 1, 5, 14, 7, 33, "Mon Jan 5th, 1998",
       "14:07:33"},
      {Format('S', 'S', 12, 255), 1998, 1, 5, 14, 7, 33, "Mon Jan 5th, 1998",
       "2:07:33pm"},
      {Format('L', 'L', 24, 0), 1998, 1, 5, 14, 7, 0,
       "Monday January 5th, 1998", "14:07"},
      // The numeric system date, and no weekday.
      {Format('S', 'N', 24, 0), 1998, 1, 5, 14, 7, 0, "Mon 01-05-1998",
       "14:07"},
      {Format('X', 'N', 24, 0), 2026, 12, 31, 14, 7, 0, "12-31-2026", "14:07"},
      // No month name: the day number follows the weekday's blank.
      {Format('S', 'X', 24, 0), 1998, 1, 5, 14, 7, 0, "Mon  5th, 1998",
       "14:07"},
      {Format('X', 'X', 24, 0), 1998, 1, 5, 14, 7, 0, " 5th, 1998", "14:07"},
      {Format('X', 'S', 24, 0), 1998, 1, 5, 14, 7, 0, "Jan 5th, 1998", "14:07"},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    TestApp t;
    t.app.set.clock_format = c.format;
    t.clock.Set(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ShowClock(t.app, true);
    // The field has one blank on both sides of the mark and at both ends. A date that begins with
    // its own blank, such as " 5th, 1998", therefore shows two in front.
    ExpectClockField(t, " " + c.date + " " + kMark + " " + c.time + " ");
  }
}

TEST(ShowClockTest, DayOrdinals) {
  // The days 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21, 22, 23 and 31 go by
  // their last digit again.
  const std::pair<int, std::string> cases[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
      {12, "12th"}, {13, "13th"}, {20, "20th"}, {21, "21st"}, {22, "22nd"},
      {23, "23rd"}, {24, "24th"}, {30, "30th"}, {31, "31st"}};
  for (const auto& [day, want] : cases) {
    TestApp t;
    // Without a weekday, the expected text need not change with the day of the week.
    t.app.set.clock_format = Format('X', 'S', 24, 0);
    t.clock.Set(1998, 1, day, 10, 0, 0);
    ShowClock(t.app, true);
    ExpectClockField(t, " Jan " + want + ", 1998 " + kMark + " 10:00 ");
  }
}

TEST(ShowClockTest, LongestClockFillsTheFieldToColumn79) {
  TestApp t;
  t.app.set.clock_format = Format('L', 'L', 12, 255);
  t.clock.Set(2026, 9, 30, 22, 59, 59);  // a Wednesday
  ShowClock(t.app, true);
  const std::string clock =
      std::string(" Wednesday September 30th, 2026 ") + kMark + " 10:59:59pm ";
  // The longest weekday and month names with two-digit day and hour and the seconds give exactly
  // 45 characters. No fill is left, so the opening piece lands on column 33 itself.
  ASSERT_EQ(clock.size(), 45u);
  ExpectClockField(t, clock);
  EXPECT_EQ(t.At(1, 33).ch, 181);
  EXPECT_EQ(t.At(1, 79).ch, 198);
}

TEST(ShowClockTest, DrawFlagOffPaintsNothing) {
  TestApp t;
  t.app.set.clock_format = Format('S', 'S', 12, 0);
  ShowClock(t.app, false);
  EXPECT_EQ(t.Text(1), std::string(80, ' '));
}

TEST(ShowClockTest, LeavesCursorAndColourOfTheCaller) {
  // The clock runs while the line editor waits for a key at its cursor.
  TestApp t;
  t.screen.SetColor(1, 7);
  t.screen.Locate(21, 30);
  ShowClock(t.app, true);
  EXPECT_EQ(t.screen.CursorRow(), 21);
  EXPECT_EQ(t.screen.CursorCol(), 30);
  EXPECT_EQ(t.screen.Attr(), MakeAttr(1, 7));
}

TEST(ShowClockTest, PaintsOnlyWhenTheTextOrTheScreenChanged) {
  TestApp t;
  t.app.set.clock_format = Format('S', 'S', 24, 0);
  t.clock.Set(1998, 1, 5, 14, 7, 0);
  ShowClock(t.app, true);
  const uint64_t painted = t.screen.Version();
  t.clock.Set(1998, 1, 5, 14, 7, 30);  // same minute, same text
  ShowClock(t.app, true);
  // An unchanged version number shows that the second call wrote nothing at all, which comparing
  // cells could not reveal.
  EXPECT_EQ(t.screen.Version(), painted);

  // A view cleared the top row: the same text must come back at once.
  PrintAt(t.app, 1, 1, 7, 0, std::string(80, ' '));
  ShowClock(t.app, true);
  EXPECT_EQ(t.At(1, 79).ch, 198);
  EXPECT_NE(t.Text(1, 33, 47).find("14:07"), std::string::npos);

  // A new screen mode clears everything too.
  SetMode(t.app, 43);
  ShowClock(t.app, true);
  EXPECT_EQ(t.At(1, 79).ch, 198);

  t.clock.Set(1998, 1, 5, 14, 8, 0);
  ShowClock(t.app, true);
  EXPECT_NE(t.Text(1, 33, 47).find("14:08"), std::string::npos);
}

// ------------------------------------------------------------------ chime

const std::vector<std::pair<int, double>> kChime = {
    {2000, 2}, {32767, 1}, {2000, 2}};

std::vector<std::pair<int, double>> Tones(const TestApp& t) {
  std::vector<std::pair<int, double>> out;
  // Keeps the order and length of the tones, so a test can compare the whole chime in one step.
  for (const auto& tone : t.speaker.tones) out.push_back({tone.hz, tone.ticks});
  return out;
}

TEST(ShowClockTest, HourlyChimeOncePerHour) {
  TestApp t;
  t.app.set.clock_format = Format('S', 'S', 24, 0, 255);
  // Stops the clock from moving on by itself, so the five polls below stay within the same second.
  t.clock.step_ms = 0;
  t.clock.Set(1998, 1, 5, 14, 59, 59);
  ShowClock(t.app, true);
  EXPECT_TRUE(t.speaker.tones.empty());

  // Many polls in the first second of the hour: one chime.
  t.clock.Set(1998, 1, 5, 15, 0, 0);
  // Alternates the draw flag to show that painted and unpainted calls share the same chimed state.
  for (int i = 0; i < 5; ++i) ShowClock(t.app, i % 2 == 0);
  EXPECT_EQ(Tones(t), kChime);
  EXPECT_TRUE(t.app.scr.chimed);

  t.clock.Set(1998, 1, 5, 15, 0, 1);
  ShowClock(t.app, false);
  // The flag is cleared by a call made after the first second has passed. Such a call is what
  // allows the next hour to chime.
  EXPECT_FALSE(t.app.scr.chimed);
  t.clock.Set(1998, 1, 5, 15, 30, 0);  // minute not 0: no chime
  ShowClock(t.app, true);
  // Still the three tones of the 15:00 chime.
  EXPECT_EQ(t.speaker.tones.size(), 3u);

  t.clock.Set(1998, 1, 5, 16, 0, 0);  // the next hour chimes again
  ShowClock(t.app, false);            // even without drawing the clock
  EXPECT_EQ(t.speaker.tones.size(), 6u);
}

TEST(ShowClockTest, NoChimeWithSoundOffOrChimeOff) {
  for (const bool sound : {false, true}) {
    TestApp t;
    t.app.set.sound = sound;
    // The first pass has the chime on but sound off, the second has sound on but the chime off;
    // either one alone must keep it silent.
    t.app.set.clock_format = Format('S', 'S', 24, 0, sound ? 0 : 255);
    t.clock.Set(1998, 1, 5, 15, 0, 0);
    ShowClock(t.app, true);
    EXPECT_TRUE(t.speaker.tones.empty()) << sound;
    EXPECT_FALSE(t.app.scr.chimed);
  }
}

// ------------------------------------------------------ ShowFree, ShowStat

// File services whose free space is set by the test.
class FreeSpaceFiles : public PosixFileServices {
 public:
  int64_t FreeBytes(const std::string& dir) override {
    // Remembers the directory, so a test can see which one was asked for, or from an empty string
    // that there was no call.
    asked = dir;
    return free_bytes;
  }
  int64_t free_bytes = 0;
  std::string asked;
};

struct FreeApp {
  // Uses the services of t except for the files, so tests must pass app and not t.app. The members
  // t and files are declared before app because its Platform is built from them.
  FreeApp()
      : app(Platform{t.screen, t.display, t.keys, t.clock, t.speaker, t.console,
                     files, t.env}) {}
  TestApp t;
  FreeSpaceFiles files;
  App app;
};

TEST(ShowFreeTest, FreeSpacePicture) {
  // One MB is 1048576 bytes, and each picture is 9 columns wide. 262144 bytes are exactly 0.25 MB
  // and show as 0.3. INT32_MAX is the last value with a decimal and rounds to 2048.0; one byte
  // more switches to the "+2048" form, which also stands for a negative answer.
  const std::pair<int64_t, std::string> cases[] = {
      {0, "   0.0 MB"},
      {1048576LL * 1234 + 1048576 / 2, "1234.5 MB"},
      {262144, "   0.3 MB"},  // 0.25 rounds half up
      {104857, "   0.1 MB"},
      {1048576LL * 2047, "2047.0 MB"},
      {INT32_MAX, "2048.0 MB"},
      {int64_t{INT32_MAX} + 1, "+2048 MB "},  // beyond a signed 32-bit count
      {int64_t{500} << 30, "+2048 MB "},
      {-1, "+2048 MB "},  // unknown
  };
  for (const auto& [bytes, want] : cases) {
    SCOPED_TRACE(bytes);
    FreeApp f;
    f.files.free_bytes = bytes;
    ShowFree(f.app, "/bbs/net/");
    EXPECT_EQ(f.files.asked, "/bbs/net/");
    EXPECT_EQ(f.t.At(1, 4), (Cell{'/', MakeAttr(0, 7)}));
    EXPECT_EQ(f.t.Text(1, 14, 9), want);
    EXPECT_EQ(f.t.At(1, 14).attr, MakeAttr(0, 7));
    EXPECT_EQ(f.t.At(1, 22).attr, MakeAttr(0, 7));
    EXPECT_EQ(f.t.At(1, 23), Cell{});
  }
}

TEST(ShowFreeTest, NoDirectoryPaintsNothing) {
  FreeApp f;
  ShowFree(f.app, "");
  EXPECT_EQ(f.t.Text(1), std::string(80, ' '));
  // Not even the free space is asked for when there is no directory.
  EXPECT_EQ(f.files.asked, "");
}

TEST(ShowStatTest, MarksOnTheLastRowOfEveryHeight) {
  for (const int rows : {25, 43, 50}) {
    SCOPED_TRACE(rows);
    FreeApp f;
    // The marks go on the last row of the current mode, so the height has to be set first.
    SetMode(f.app, rows);
    Settings& set = f.app.set;
    // Pause is on and sound is off, so swapping their columns 13 and 25 would be noticed.
    set.pause = true;
    set.sound = false;
    set.scr_max_rez = true;
    set.vid_default = 50;
    set.opt_lines = true;
    set.opt_val = 3;
    f.app.pkt.dir = "/bbs/net/";
    f.files.free_bytes = 1048576 * 10;
    ShowStat(f.app);
    const uint8_t attr = MakeAttr(11, 1);
    EXPECT_EQ(f.t.At(rows, 13), (Cell{static_cast<uint8_t>(kMark), attr}));
    EXPECT_EQ(f.t.At(rows, 25), (Cell{' ', attr}));
    EXPECT_EQ(f.t.At(rows, 37), (Cell{static_cast<uint8_t>(kMark), attr}));
    EXPECT_EQ(f.t.Text(rows, 48, 3), " 50");
    EXPECT_EQ(f.t.At(rows, 48).attr, attr);
    EXPECT_EQ(f.t.At(rows, 55), (Cell{static_cast<uint8_t>(kMark), attr}));
    EXPECT_EQ(f.t.Text(rows, 68, 2), " 3");
    EXPECT_EQ(f.t.At(rows, 69).attr, attr);
    EXPECT_EQ(f.t.Text(1, 14, 9), "  10.0 MB");
    // Nothing else on the row is touched (the labels are the block's).
    EXPECT_EQ(f.t.At(rows, 12).attr, MakeAttr(15, 0));
    // The row above stays blank, which catches a mark placed by a wrong row count.
    EXPECT_EQ(f.t.At(rows - 1, 13).ch, ' ');

    // Changes the settings without clearing the screen: ShowStat has to write a blank over the old
    // marks at columns 13 and 37.
    set.scr_max_rez = false;
    set.pause = false;
    set.sound = true;
    ShowStat(f.app);
    // It reads 25 on screens of 43 and 50 rows too, and although vid_default is still 50, so it
    // follows neither of them.
    EXPECT_EQ(f.t.Text(rows, 48, 3), " 25");  // the row count without max rez
    EXPECT_EQ(f.t.At(rows, 13).ch, ' ');
    EXPECT_EQ(f.t.At(rows, 25).ch, 254);
    EXPECT_EQ(f.t.At(rows, 37).ch, ' ');
  }
}

}  // namespace
}  // namespace vx2
