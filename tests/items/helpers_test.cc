/*
 * Checks the small date, number, text and system helpers, mostly with tables of inputs and
 * expected results. Those that need the time, the screen or settings take them from a TestApp
 * whose clock and screen the test sets itself. NoColor is also compared with a plain second
 * implementation on many generated texts.
 */
#include "items/helpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "platform/clock.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

TEST(HelpersTest, LeapYearsFollowTheGregorianRule) {
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_FALSE(IsLeapYear(1999));
}

// Day 0 is 1970-01-01. For 1972-03-01 two years give 730 days, and January and February of a leap
// year add 31 + 29, making 790. The 2038 row is the day on which signed 32-bit seconds run out.
TEST(HelpersTest, ComputeMonthCountsDaysSince1970) {
  struct Case {
    int y, m, d;
    int32_t days;
  } cases[] = {
      {1970, 1, 1, 0},      {1970, 12, 31, 364},  {1972, 3, 1, 790},
      {2000, 2, 1, 10988},  {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
      {2038, 1, 19, 24855}, {2060, 1, 1, 32872},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeMonth(c.y, c.m, c.d), c.days)
        << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(HelpersTest, StampIsLocalSecondsSince1970WithoutTheFraction) {
  test::TestApp t;
  t.clock.SetMs(LocalMs(2000, 3, 1, 13, 14, 15, 999));
  // 11017 is the day number of 2000-03-01; the 999 milliseconds are dropped, not rounded up.
  EXPECT_EQ(Stamp(t.app), 11017LL * 86400 + 13 * 3600 + 14 * 60 + 15);
  // Past 2038 the stamp keeps counting; a 32-bit field stores its low bits.
  t.clock.Set(2040, 1, 1, 0, 0, 0);
  EXPECT_EQ(Stamp(t.app), LocalMs(2040, 1, 1, 0, 0, 0) / 1000);
}

TEST(HelpersTest, FindAgeRoundsToWholeHoursHalvesToEven) {
  test::TestApp t;
  // The clock must stand still between taking now and each FindAge call, because 1800 and 1801
  // seconds give different hours.
  t.clock.step_ms = 0;
  t.clock.Set(2026, 12, 31, 12, 0, 0);
  const int64_t now = Stamp(t.app);
  struct Case {
    int64_t seconds_ago;
    int32_t hours;
  } cases[] = {
      {0, 0},
      {1799, 0},
      {1800, 0},  // half of 0 -> 0
      {1801, 1},
      {3600, 1},
      {5400, 2},   // half of 1 -> 2
      {9000, 2},   // half of 2 -> 2
      {12600, 4},  // half of 3 -> 4
      {1234 * 3600, 1234},
      {-3600, 0},
      {-1, 0},  // the future is age 0
  };
  for (const Case& c : cases) {
    // A negative seconds_ago puts the stamp after now; -3600 would be -1 hour but is held at 0.
    EXPECT_EQ(FindAge(t.app, now - c.seconds_ago), c.hours) << c.seconds_ago;
  }
}

TEST(HelpersTest, FindAgeOfAStoredStampAfter2038) {
  test::TestApp t;
  t.clock.step_ms = 0;
  t.clock.Set(2040, 6, 1, 12, 0, 0);
  // A header field read unsigned still gives the right age past 2038.
  const uint32_t field = static_cast<uint32_t>(Stamp(t.app) - 2 * 3600);
  // The stamp is above 2^31 here; read as signed it would be negative, a date before 1970, and the
  // age would be enormous.
  EXPECT_EQ(FindAge(t.app, field), 2);
}

TEST(HelpersTest, SignAndUnsignKeepAll16Bits) {
  // 65535 - 65536 = -1: the bits stay and just their reading changes, so Unsign can restore the
  // number.
  EXPECT_EQ(Sign(65535), static_cast<int16_t>(-1));
  EXPECT_EQ(Unsign(Sign(65535)), 65535);
  EXPECT_EQ(Sign(32768), static_cast<int16_t>(-32768));
  EXPECT_EQ(Unsign(Sign(32768)), 32768);
  EXPECT_EQ(Unsign(Sign(12345)), 12345);
  EXPECT_EQ(Unsign(0), 0);
}

TEST(HelpersTest, FormatGroupsByThreeFromTheRight) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"7", "7"},
      {"999", "999"},
      {"1000", "1,000"},
      {"65535", "65,535"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.in), c.out) << c.in;
}

// Blanks around the number are ignored but not inside it, a sign is refused, and text with no
// digits is not a number.
TEST(HelpersTest, IsNumTakesDigitsAndOnePoint) {
  struct Case {
    const char* text;
    bool num;
  } cases[] = {
      {"123", true},    {"  42  ", true}, {"3.14", true},
      {"1.2.3", false}, {"12a", false},   {"", false},
      {"   ", false},   {"-5", false},    {"1 2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNum(c.text), c.num) << c.text;
}

TEST(HelpersTest, CFixCutsAtZeroByteAndTrailingBlanks) {
  // The explicit length keeps the zero byte in the string. The cut at that byte comes before the
  // trimming, otherwise the two blanks ahead of it would remain.
  EXPECT_EQ(CFix(std::string("NAME  \0garbage", 14)), "NAME");
  EXPECT_EQ(CFix("  lead kept  "), "  lead kept");
  EXPECT_EQ(CFix(std::string("\0abc", 4)), "");
  EXPECT_EQ(CFix("    "), "");
}

TEST(HelpersTest, NoColorRemovesHeartAndPipeCodes) {
  const std::string heart(1, '\3');
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"|07Hello", "Hello"},
      {"|b3blue", "blue"},
      {"|B7x|b8y", "x|b8y"},
      {"|99 not a colour", "|99 not a colour"},
      {"|23a|24b", "a|24b"},
      {heart + "1red" + heart + "x", "red" + heart + "x"},
      {"ends with " + heart, "ends with " + heart},
      {"ends with |0", "ends with |0"},
      {"||07x", "|x"},
      {"a|07b|15c" + heart + "9d", "abcd"},
      // The codes compare as two characters: "1Z" lies between 00 and 23.
      {"|1Zq", "q"},
      {"|0\xE9q", "q"},
      // Heart codes go first: what is left may make a pipe code.
      {"|" + heart + "107x", "x"},
  };
  // In "||07x" the first bar is followed by "|0", which is no code, so it stays and the second bar
  // starts the code. In the last row the heart and its 1 go first, leaving "|07x", which then
  // loses its pipe code.
  for (const Case& c : cases) EXPECT_EQ(NoColor(c.in), c.out) << c.in;
}

// NoColor as its rule reads: the heart codes off the whole text first,
// then the pipe codes off what is left, each time searching on from where
// a code came off.
std::string NoColorByTheRule(std::string s) {
  for (size_t p = 0;
       (p = s.find('\3', p)) != std::string::npos && p + 1 < s.size();) {
    if (s[p + 1] >= '0' && s[p + 1] <= '9') {
      // p stays put, so the character that moved up is looked at next, but nothing before p is
      // seen again. Two hearts followed by "12" lose the second heart and the 1; the first heart
      // now precedes the 2 and both stay.
      s.erase(p, 2);
    } else {
      ++p;
    }
  }
  for (size_t p = 0;
       (p = s.find('|', p)) != std::string::npos && p + 2 < s.size();) {
    std::string code = s.substr(p + 1, 2);
    for (char& c : code) c = static_cast<char>(std::toupper(c));
    // Both bounds are compared as text, character by character, so "1Z" passes as well as "07";
    // "24" and "B8" do not.
    if ((code >= "00" && code <= "23") || (code >= "B0" && code <= "B7")) {
      s.erase(p, 3);
    } else {
      ++p;
    }
  }
  return s;
}

TEST(HelpersTest, NoColorAgreesWithItsRuleOnAnyText) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  // The literal is split because a hex escape takes in every hex digit after it, and "012379Bb"
  // would be swallowed. The heart is listed twice to come up more often.
  const std::string alphabet = std::string("|\x03\x03") + "012379Bbx\r";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t i = rng() % 24; i > 0; --i) {
      text += alphabet[rng() % alphabet.size()];
    }
    EXPECT_EQ(NoColor(text), NoColorByTheRule(text))
        << ::testing::PrintToString(text);
  }
}

TEST(HelpersTest, NoTabsGivesOneBlankPerTab) {
  EXPECT_EQ(NoTabs("a\tb\t\tc"), "a b  c");
}

TEST(HelpersTest, B36codeReadsBase36) {
  EXPECT_EQ(B36code("0"), 0);
  EXPECT_EQ(B36code("Z"), 35);
  EXPECT_EQ(B36code("10"), 36);
  EXPECT_EQ(B36code(" zz "), 35 * 36 + 35);
  EXPECT_EQ(B36code("A1"), 10 * 36 + 1);
  // This is beyond 32 bits, so the result needs a wider type.
  EXPECT_EQ(B36code("ZZZZZZZZ"), 2821109907455.0);  // 36^8 - 1
  // One bad character makes the whole result 0, not the value of the part before it, so 0 can mean
  // "0" or unreadable text.
  EXPECT_EQ(B36code("A-1"), 0);
  EXPECT_EQ(B36code(""), 0);
}

// With a dot, the surplus of the name is dropped: ABCDEFGHIJKL.MNOP becomes ABCDEFGH.MNO. Without
// one, the characters after the eighth become the extension, up to three of them. A second dot
// ends the extension, and the directory part is left as it is.
TEST(HelpersTest, FAdjustCutsTheNameTo8Dot3) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/bbs/gfiles/ABCDEFGHIJKL.MNOP", "/bbs/gfiles/ABCDEFGH.MNO"},
      {"README.TXT", "README.TXT"},
      {"dir/NAME.TEXT", "dir/NAME.TEX"},
      {"dir/ABCDEFGHIJ", "dir/ABCDEFGH.IJ"},
      {"dir/ABCDEFGHIJKLMNOP", "dir/ABCDEFGH.IJK"},
      {"A.B.C", "A.B"},
      {"ABCDEFGH.TXT", "ABCDEFGH.TXT"},
      {"ABCDEFGHI.TXT", "ABCDEFGH.TXT"},
      {"SHORT", "SHORT"},
      {"dir/", "dir/"},
  };
  for (const Case& c : cases) EXPECT_EQ(FAdjust(c.in), c.out) << c.in;
}

TEST(HelpersTest, DFreeTellsFreeBytesOrMinusOne) {
  test::TestApp t;
  EXPECT_GT(DFree(t.app, t.dir.path()), 0);
  // DFree also sets the text buffer size as a side effect: 16384 normally, 2048 once lomem is on.
  EXPECT_EQ(t.app.text_buffer_size, 16384);
  EXPECT_EQ(DFree(t.app, t.dir.File("missing")), -1);
  t.dir.Write("plain", "x");
  EXPECT_EQ(DFree(t.app, t.dir.File("plain")), -1);
  t.app.start.lomem = true;
  EXPECT_GT(DFree(t.app, t.dir.path()), 0);
  EXPECT_EQ(t.app.text_buffer_size, 2048);
}

TEST(HelpersTest, VideoModeIsTheScreenRows) {
  test::TestApp t;
  EXPECT_EQ(VideoMode(t.app), 25);
  t.screen.Reset(43);
  EXPECT_EQ(VideoMode(t.app), 43);
  t.screen.Reset(50);
  EXPECT_EQ(VideoMode(t.app), 50);
  // Besides 25, the tests show 43 and 50 rows reported as they are; 30 falls back to 25.
  t.screen.Reset(30);
  EXPECT_EQ(VideoMode(t.app), 25);
}

}  // namespace
}  // namespace vx2
