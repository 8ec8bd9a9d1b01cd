// Small operations used throughout the program: dates and ages, the
// unsigned handling of 16-bit words, text clean-up, 8.3 file names, free
// disk space and the screen's row count.
#ifndef VX2_ITEMS_HELPERS_H_
#define VX2_ITEMS_HELPERS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vx2 {

struct App;

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);
// Days since 1970-01-01 (that day is 0). Kept in 32 bits: a 16-bit day
// number would run out in 2059.
int32_t ComputeMonth(int year, int month, int day);

// The current time stamp: seconds since 1970-01-01 00:00 local time. It is
// computed in 64 bits; a 32-bit stamp field of a file stores the low 32
// bits.
int64_t Stamp(App& app);
// Age in whole hours of a time stamp (halves round to even), never
// negative. A 32-bit stamp field is passed as stored, read unsigned.
int32_t FindAge(App& app, int64_t stamp);
// The same against a time stamp `now` taken once (Stamp) for a walk over
// many items. Inline: the summary computes a million of them.
inline int32_t AgeHours(int64_t now, int64_t stamp) {
  const int64_t seconds = now - stamp;
  if (seconds <= 0) return 0;
  int64_t hours = seconds / 3600;
  const int64_t twice_rest = 2 * (seconds % 3600);
  // Half an hour or more rounds up, an exact half to the even hour; without
  // a branch, as the ages of a packet's items come in any order.
  hours += (twice_rest > 3600) | ((twice_rest == 3600) & (hours & 1));
  return hours > INT32_MAX ? INT32_MAX : static_cast<int32_t>(hours);
}

// A stored 16-bit word read as the unsigned value 0..65535.
constexpr int32_t Unsign(int16_t word) {
  return static_cast<int32_t>(static_cast<uint16_t>(word));
}
// A value 0..65535 stored in 16 bits (above 32767 the word is negative).
constexpr int16_t Sign(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// Groups the characters by three from the right with ",": "1234567"
// becomes "1,234,567"; three characters or fewer come back unchanged.
std::string Format(std::string_view digits);
// Whether the text, without leading and trailing blanks, is made of digits
// and at most one ".".
bool IsNum(std::string_view text);
// The text up to its first zero byte, without trailing blanks.
std::string CFix(std::string_view text);
// Removes heart codes (code 3 + digit) and pipe codes ("|" + 00..23 or
// B0..B7, either case).
std::string NoColor(std::string text);
// The same, appended to *out without a string of its own. True when a
// code took a CR with it (a "|1" or "|2" right before a CR is a code) or
// stood right after one: the text's lines may then end elsewhere.
bool AppendNoColor(std::string_view text, std::string* out);
// Each tab becomes one blank.
std::string NoTabs(std::string text);
// The value of a base-36 digit string (blanks around it ignored, either
// case); 0 when it holds any other character.
double B36code(std::string_view text);

// The path with its file name cut to the 8.3 form; the directory part (up
// to the last "/") is kept as it is.
std::string FAdjust(const std::string& path);
// Free bytes on the file system that holds the directory ("" = the current
// one), -1 when the directory is not there. Also sets the buffer size of
// text files (App::text_buffer_size).
int64_t DFree(App& app, const std::string& dir);
// The rows of the text mode on display: 25, 43 or 50.
int VideoMode(App& app);

// A text left-justified (LeftIn) or right-justified (RightIn) in a field of
// `width` characters: padded with blanks, or cut to the width.
std::string LeftIn(std::string text, int width);
std::string RightIn(const std::string& text, int width);

}  // namespace vx2

#endif  // VX2_ITEMS_HELPERS_H_
