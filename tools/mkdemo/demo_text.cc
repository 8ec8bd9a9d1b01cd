/*
 * Makes the time stamps, date lines and header texts for the demo items. Stamps are already local
 * seconds, so the date functions split them into calendar fields without any time zone step. The
 * text functions nest: a post by name puts a subtype before a mail by name, which puts a recipient
 * before plain mail text.
 */
#include "mkdemo/demo_text.h"

#include <cstdio>

namespace vx2::demo {

std::string Heart(int colour) {
  return std::string(1, kHeart) + static_cast<char>('0' + colour);
}

std::string Ansi(std::string_view parameters) {
  return std::string(1, kEsc) + "[" + std::string(parameters) + "m";
}

// The jitter only adds age: HoursAgo(2) lies 7200 to 10799 seconds back, so a larger hour count is
// always older than a smaller one, and 0 never lands after now.
uint32_t DemoClock::HoursAgo(int hours) {
  const int64_t seconds =
      int64_t{hours} * 3600 + rng_.Between(0, 59) * 60 + rng_.Between(0, 59);
  return static_cast<uint32_t>(now_ - seconds);
}

namespace {

struct Civil {
  int year, month, day, weekday, hour, minute, second;
};

// Days since 1970-01-01 to a calendar date (proleptic Gregorian).
Civil BreakDown(int64_t stamp) {
  int64_t days = stamp / 86400;
  int64_t rest = stamp % 86400;
  // Division rounds towards zero, so stamp -1 gives day 0 and rest -1; this turns it into day -1,
  // second 86399.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  Civil c{};
  c.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01: Thursday
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest / 60 % 60);
  c.second = static_cast<int>(rest % 60);
  // Counts from 1 March of year 0, so that a leap day ends its year, in eras of 400 years or
  // 146097 days. Day 0 gives era 4, yoe 369, doy 306 and mp 10, hence 1 January; the year is 1600
  // + 369 + 1 = 1970, the 1 being added for January and February.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  return c;
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string DateLine(uint32_t stamp) {
  const Civil c = BreakDown(stamp);
  char out[40];
  std::snprintf(out, sizeof out, "%s %s %02d %02d:%02d:%02d %04d",
                kDays[c.weekday], kMonths[c.month - 1], c.day, c.hour, c.minute,
                c.second, c.year);
  return out;
}

std::string ShortDate(uint32_t stamp) {
  const Civil c = BreakDown(stamp);
  char out[16];
  std::snprintf(out, sizeof out, "%02d/%02d/%02d", c.month, c.day,
                c.year % 100);
  return out;
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string MailText(std::string_view title, std::string_view sender,
                     uint32_t stamp, std::string_view body) {
  std::string out(title);
  // Appended as a single char, since a string literal holding just a zero byte would count as
  // empty and add nothing.
  out += '\0';
  out += sender;
  out += "\r\n";
  out += DateLine(stamp);
  out += "\r\n";
  out += body;
  return out;
}

std::string ByNameText(std::string_view recipient, std::string_view title,
                       std::string_view sender, uint32_t stamp,
                       std::string_view body) {
  std::string out(recipient);
  out += '\0';
  return out + MailText(title, sender, stamp, body);
}

// The result is subtype, zero, recipient, zero, title, zero, sender line, date line, body. The
// zeros are the separators, so the first three fields must not contain one.
std::string PostByNameText(std::string_view subtype, std::string_view recipient,
                           std::string_view title, std::string_view sender,
                           uint32_t stamp, std::string_view body) {
  std::string out(subtype);
  out += '\0';
  return out + ByNameText(recipient, title, sender, stamp, body);
}

}  // namespace vx2::demo
