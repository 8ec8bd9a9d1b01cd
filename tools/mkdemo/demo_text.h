// Text building for the demo items: time stamps relative to "now", the
// BBS's date line, and the header lines that start the text of mail and
// posts.
#ifndef VX2_TOOLS_MKDEMO_DEMO_TEXT_H_
#define VX2_TOOLS_MKDEMO_DEMO_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "mkdemo/demo_rng.h"

namespace vx2::demo {

// BBS colour codes and text controls.
inline constexpr char kHeart = '\x03';     // + digit: BBS colour 0..9
inline constexpr char kCentre = '\x02';    // at line start: centred line
inline constexpr char kOptional = '\x04';  // + digit at line start
inline constexpr char kEsc = '\x1b';
inline constexpr char kMusicEnd = '\x0e';

// Heart code: char 3 and the digit.
std::string Heart(int colour);
// ANSI colour sequence with the given parameters, e.g. Ansi("1;33").
std::string Ansi(std::string_view parameters);

// Time stamps a given time before "now" (local seconds since 1970), with a
// few minutes and seconds of jitter so that the ages look natural.
class DemoClock {
 public:
  DemoClock(int64_t now, Rng& rng) : now_(now), rng_(rng) {}
  uint32_t HoursAgo(int hours);
  int64_t now() const { return now_; }

 private:
  int64_t now_;
  Rng& rng_;
};

// "Wed Dec 30 14:22:07 2026" for a local time stamp.
std::string DateLine(uint32_t stamp);
// "12/30/26" for a local time stamp.
std::string ShortDate(uint32_t stamp);

// Lines joined, each ended by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines);

// Text of e-mail, posts and pre-posts: title, zero byte, sender line and
// date line, then the body.
std::string MailText(std::string_view title, std::string_view sender,
                     uint32_t stamp, std::string_view body);
// E-mail by name: the recipient's name and a zero byte first.
std::string ByNameText(std::string_view recipient, std::string_view title,
                       std::string_view sender, uint32_t stamp,
                       std::string_view body);
// Post by name: the subtype name and a zero byte, then as by name.
std::string PostByNameText(std::string_view subtype, std::string_view recipient,
                           std::string_view title, std::string_view sender,
                           uint32_t stamp, std::string_view body);

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_TEXT_H_
