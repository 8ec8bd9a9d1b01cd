// The body of an item's text, line by line: counting, the "FidoAddr:"
// address, optional and centred lines, and the line ends.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "items/helpers.h"
#include "items/text_viewer_parts.h"
#include "startup/app.h"

namespace vx2::text_viewer {
namespace {

constexpr char kCentre = 2;
constexpr char kOptional = 4;
constexpr char kSoftEnd = 1;
constexpr char kMusicEnd = 14;
constexpr std::string_view kMusicStart = "\x1b[M ";
constexpr std::string_view kFidoAddr = "FidoAddr:";
constexpr size_t kMaxCentred = 78;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digit after code 4 is the line's level; without one the line counts as ordinary text.
bool IsOptional(std::string_view line) {
  return line.size() >= 2 && line[0] == kOptional && IsDigit(line[1]);
}

bool StartsWithFidoAddr(std::string_view text) {
  if (text.size() < kFidoAddr.size()) return false;
  for (size_t i = 0; i < kFidoAddr.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which a signed char gives for
    // bytes above 127.
    if (std::tolower(static_cast<uint8_t>(text[i])) !=
        std::tolower(static_cast<uint8_t>(kFidoAddr[i]))) {
      return false;
    }
  }
  return true;
}

std::string FidoAddress(std::string_view rest) {
  // Without a NUL, find returns npos and the whole rest is kept.
  rest = rest.substr(0, rest.find('\0'));
  std::string text = NoTabs(NoColor(std::string(rest)));
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

void TrimLineEnd(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Removes one soft end with blanks on either side of it, so "abc", blank, code 1, blank becomes
  // "abc".
  if (!s.empty() && s.back() == kSoftEnd) s.pop_back();
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

size_t BodyLines::NextOf(char c, size_t& cached) {
  // A cached position holds until pos_ passes it, and body_.size() means there are no more.
  // Without the cache, a body with CR ends alone would be searched to its end for LF at every
  // line.
  if (cached == kUnknown || cached < pos_) {
    const void* at = std::memchr(body_.data() + pos_, c, body_.size() - pos_);
    cached =
        at == nullptr
            ? body_.size()
            : static_cast<size_t>(static_cast<const char*>(at) - body_.data());
  }
  return cached;
}

bool BodyLines::Next(std::string_view& line) {
  if (pos_ >= body_.size()) return false;
  const size_t end = std::min(NextOf('\r', next_cr_), NextOf('\n', next_lf_));
  // The last line may lack a line end. A body that finishes with one yields no extra empty line.
  if (end >= body_.size()) {
    line = body_.substr(pos_);
    pos_ = body_.size();
    return true;
  }
  line = body_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (body_[end] == '\r' && pos_ < body_.size() && body_[pos_] == '\n') {
    ++pos_;  // CR LF is one line end
  }
  return true;
}

int64_t CountBodyLines(std::string_view body, std::string* fido) {
  fido->clear();
  BodyLines lines(body);
  std::string_view line;
  int64_t count = 0;
  bool found = false;
  while (lines.Next(line)) {
    ++count;
    if (!found && IsOptional(line) && StartsWithFidoAddr(line.substr(2))) {
      *fido = FidoAddress(line.substr(2 + kFidoAddr.size()));
      // A flag of its own, since the first address may be empty and must still keep later ones
      // from replacing it.
      found = true;
    }
  }
  return count;
}

LineKind PrepareLine(const App& app, std::string_view raw, std::string* out) {
  std::string_view text = raw;
  // Tested first and passed on untrimmed; the extra byte in the length makes the end code separate
  // from the start sequence.
  if (text.size() >= kMusicStart.size() + 1 &&
      text.substr(0, kMusicStart.size()) == kMusicStart &&
      text.back() == kMusicEnd) {
    out->assign(text);
    return LineKind::kMusic;
  }
  if (IsOptional(text)) {
    const int level = text[1] - '0';
    text.remove_prefix(2);
    // Hidden whatever the settings, as CountBodyLines has already picked up the address.
    if (StartsWithFidoAddr(text)) return LineKind::kHidden;
    // With opt_val 3, level 2 is hidden and level 3 shown.
    if (!app.set.opt_lines || level < app.set.opt_val) return LineKind::kHidden;
  }
  if (!text.empty() && text[0] == kCentre) {
    const std::string rest(text.substr(1));
    const size_t length = NoColor(rest).size();
    if (length <= kMaxCentred) {
      // The length leaves out what NoColor removes: 10 visible characters get (81 - 10) / 2 = 35
      // blanks, and 78 get 1. Longer lines are shown uncentred.
      out->assign((81 - length) / 2, ' ');
      out->append(rest);
      TrimLineEnd(*out);
      return LineKind::kShown;
    }
  }
  out->assign(text);
  TrimLineEnd(*out);
  return LineKind::kShown;
}

}  // namespace vx2::text_viewer
