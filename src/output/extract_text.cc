#include "output/extract_text.h"

#include "items/helpers.h"

namespace vx2 {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEsc = 27;
constexpr char kCentre = 2;
constexpr char kOptional = 4;
constexpr char kCodeBeforeCr = 1;
constexpr char kHeart = 3;

// The header block's frame (code page 437) and its widths.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopTee = static_cast<char>(209);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomTee = static_cast<char>(207);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kDouble = static_cast<char>(205);
constexpr char kSide = static_cast<char>(186);
constexpr char kBar = static_cast<char>(179);
constexpr size_t kLabelSpan = 8;   // a blank, the label, a blank
constexpr size_t kValueSpan = 68;  // a blank, the value, a blank
constexpr size_t kValueWidth = 66;

// The widest centred text: the code 2 becomes (81 - length) / 2 blanks.
constexpr size_t kCentreWidth = 78;

bool HasAnsi(std::string_view s) {
  for (size_t p = 0; (p = s.find(kEsc, p)) != std::string_view::npos; ++p) {
    if (p + 1 < s.size() && s[p + 1] == '[') return true;
  }
  return false;
}

bool IsOptional(std::string_view s) {
  return s.size() >= 2 && s[0] == kOptional && s[1] >= '0' && s[1] <= '9';
}

bool HasColourCodes(std::string_view s) {
  return s.find(kHeart) != std::string_view::npos ||
         s.find('|') != std::string_view::npos;
}

void AppendFrame(char left, char tee, char right, std::string* out) {
  out->push_back(left);
  out->append(kLabelSpan, kDouble);
  out->push_back(tee);
  out->append(kValueSpan, kDouble);
  out->push_back(right);
  out->append(kCrLf);
}

// The rules of one line that holds no ANSI sequence; `work` views the line
// and may be pointed at `scratch` once the line has to change.
void AppendPlainLine(std::string_view work, const ExtractOptions& options,
                     std::string& scratch, std::string* out) {
  if (!options.colour && HasColourCodes(work)) {
    scratch = NoColor(std::string(work));
    work = scratch;
  }
  // A code 1 right before the line's CR goes.
  const size_t cr = work.ends_with(kCrLf) ? work.size() - 2
                    : !work.empty() && work.back() == kCr
                        ? work.size() - 1
                        : std::string_view::npos;
  if (cr != std::string_view::npos && cr > 0 && work[cr - 1] == kCodeBeforeCr) {
    std::string cut(work.substr(0, cr - 1));
    cut.append(work.substr(cr));
    scratch = std::move(cut);
    work = scratch;
  }
  const bool optional = IsOptional(work);
  if (optional) {
    if (!options.optional_lines) return;
    work.remove_prefix(2);
  }
  if (!work.empty() && work[0] == kCentre) {
    std::string visible = NoColor(std::string(work.substr(1)));
    while (!visible.empty() &&
           (visible.back() == kCr || visible.back() == kLf)) {
      visible.pop_back();
    }
    if (!HasAnsi(visible) && visible.size() <= kCentreWidth) {
      out->append((81 - visible.size()) / 2, ' ');
      work.remove_prefix(1);
    }
  }
  out->append(work);
}

}  // namespace

bool TakeHeaderFields(uint32_t main_type, std::string_view text,
                      HeaderFields* fields, std::string_view* body) {
  size_t at = 0;
  // The next part of the text up to a terminator, which is passed over.
  auto take = [&](std::string_view end, std::string* field) {
    const size_t stop = text.find(end, at);
    if (stop == std::string_view::npos) return false;
    *field = NoColor(std::string(text.substr(at, stop - at)));
    at = stop + end.size();
    return true;
  };
  constexpr std::string_view kZero("\0", 1);
  if (main_type == 7 && !take(kZero, &fields->recipient)) return false;
  if (!take(kZero, &fields->title) || !take(kCrLf, &fields->author) ||
      !take(kCrLf, &fields->date)) {
    return false;
  }
  *body = text.substr(at);
  return true;
}

void AppendHeaderBlock(const std::vector<HeaderLine>& lines, std::string* out) {
  AppendFrame(kTopLeft, kTopTee, kTopRight, out);
  for (const auto& [label, value] : lines) {
    out->push_back(kSide);
    out->push_back(' ');
    out->append(label);
    out->push_back(' ');
    out->push_back(kBar);
    out->push_back(' ');
    out->append(std::string_view(value).substr(0, kValueWidth));
    if (value.size() < kValueWidth) {
      out->append(kValueWidth - value.size(), ' ');
    }
    out->push_back(' ');
    out->push_back(kSide);
    out->append(kCrLf);
  }
  AppendFrame(kBottomLeft, kBottomTee, kBottomRight, out);
  out->append(kCrLf);
}

void AppendBody(std::string_view body, const ExtractOptions& options,
                std::string* out) {
  std::string scratch;
  bool last_ansi = false;
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find(kCr, at);
    end = end == std::string_view::npos ? body.size() : end + 1;
    if (end < body.size() && body[end] == kLf) ++end;
    const std::string_view line = body.substr(at, end - at);
    at = end;
    const size_t before = out->size();
    last_ansi = HasAnsi(line);
    if (last_ansi) {
      // Only the optional-line mark comes off a line with an ANSI sequence.
      if (IsOptional(line)) {
        if (options.optional_lines) out->append(line.substr(2));
      } else {
        out->append(line);
      }
    } else {
      AppendPlainLine(line, options, scratch, out);
    }
    // The LF forced after a bare CR (a dropped line has none).
    if (options.force_lf && out->size() > before && out->back() == kCr) {
      out->push_back(kLf);
    }
  }
  if (!last_ansi) out->append(kCrLf);
}

}  // namespace vx2
