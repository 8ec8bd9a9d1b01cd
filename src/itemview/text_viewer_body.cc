// The body of an item's text, line by line: counting, the "FidoAddr:"
// address, optional and centred lines, and the line ends.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "items/helpers.h"
#include "itemview/text_viewer_parts.h"
#include "ui/app.h"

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

bool IsOptional(std::string_view line) {
  return line.size() >= 2 && line[0] == kOptional && IsDigit(line[1]);
}

bool StartsWithFidoAddr(std::string_view text) {
  if (text.size() < kFidoAddr.size()) return false;
  for (size_t i = 0; i < kFidoAddr.size(); ++i) {
    if (std::tolower(static_cast<uint8_t>(text[i])) !=
        std::tolower(static_cast<uint8_t>(kFidoAddr[i]))) {
      return false;
    }
  }
  return true;
}

std::string FidoAddress(std::string_view rest) {
  rest = rest.substr(0, rest.find('\0'));
  std::string text = NoTabs(NoColor(std::string(rest)));
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// Without the blanks before the line end, a code 1 and the blanks before
// it.
std::string_view TrimmedEnd(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.back() == kSoftEnd) s.remove_suffix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void TrimLineEnd(std::string& s) { s.resize(TrimmedEnd(s).size()); }

// Sixteen bytes compared at once (each byte of a comparison is 0 or 0xFF).
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

Bytes16 Load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The line ends of a text: every LF, and every CR that no LF follows (a
// CR LF counts once, at its LF). Sixteen bytes at a time, each counter byte
// summed before it can overflow.
int64_t LineEnds(std::string_view text) {
  const char* const p = text.data();
  const size_t n = text.size();
  int64_t ends = 0;
  size_t i = 0;
  // A block reads its bytes and the byte after them.
  while (n > 16 && i < n - 16) {
    Bytes16 counts = {};
    const size_t stop = std::min(n - 16, i + 255 * 16);
    for (; i < stop; i += 16) {
      const Bytes16 v = Load16(p + i);
      const Bytes16 next = Load16(p + i + 1);
      counts -= reinterpret_cast<Bytes16>((v == '\n') |
                                          ((v == '\r') & (next != '\n')));
    }
    uint64_t halves[2];
    std::memcpy(halves, &counts, sizeof halves);
    for (uint64_t x : halves) {
      constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
      x = (x & kEvenBytes) + ((x >> 8) & kEvenBytes);
      ends += static_cast<int64_t>((x * 0x0001000100010001ULL) >> 48);
    }
  }
  for (; i < n; ++i) {
    ends += p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'));
  }
  return ends;
}

}  // namespace

size_t BodyLines::NextOf(char c, size_t& cached) {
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
  const size_t n = body.size();
  const int64_t ends = LineEnds(body);
  const bool open_end = n > 0 && body[n - 1] != '\r' && body[n - 1] != '\n';
  // The "FidoAddr:" address: the first optional line that gives it. An
  // optional line starts with code 4, at the start of the text or right
  // after a line end.
  for (size_t at = body.find(kOptional); at != std::string_view::npos;
       at = body.find(kOptional, at + 1)) {
    if (at > 0 && body[at - 1] != '\r' && body[at - 1] != '\n') continue;
    BodyLines from(body.substr(at));
    std::string_view line;
    from.Next(line);
    if (IsOptional(line) && StartsWithFidoAddr(line.substr(2))) {
      *fido = FidoAddress(line.substr(2 + kFidoAddr.size()));
      break;
    }
  }
  return ends + (open_end ? 1 : 0);
}

LineKind PrepareLine(const App& app, std::string_view raw, std::string* buffer,
                     std::string_view* line) {
  std::string_view text = raw;
  if (text.size() >= kMusicStart.size() + 1 &&
      text.substr(0, kMusicStart.size()) == kMusicStart &&
      text.back() == kMusicEnd) {
    *line = text;
    return LineKind::kMusic;
  }
  if (IsOptional(text)) {
    const int level = text[1] - '0';
    text.remove_prefix(2);
    if (StartsWithFidoAddr(text)) return LineKind::kHidden;
    if (!app.set.opt_lines || level < app.set.opt_val) return LineKind::kHidden;
  }
  if (!text.empty() && text[0] == kCentre) {
    const std::string rest(text.substr(1));
    const size_t length = NoColor(rest).size();
    if (length <= kMaxCentred) {
      buffer->assign((81 - length) / 2, ' ');
      buffer->append(rest);
      TrimLineEnd(*buffer);
      *line = *buffer;
      return LineKind::kShown;
    }
  }
  *line = TrimmedEnd(text);
  return LineKind::kShown;
}

}  // namespace vx2::text_viewer
