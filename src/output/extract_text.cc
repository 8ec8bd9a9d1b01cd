#include "output/extract_text.h"

#include <cstring>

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
constexpr size_t kLineWidth = 79;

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

// A frame line of the header block with its line end, into place.
void PutFrame(char left, char tee, char right, char* p) {
  p[0] = left;
  std::memset(p + 1, kDouble, kLabelSpan);
  p[1 + kLabelSpan] = tee;
  std::memset(p + 2 + kLabelSpan, kDouble, kValueSpan);
  p[kLineWidth - 1] = right;
  p[kLineWidth] = kCr;
  p[kLineWidth + 1] = kLf;
}

// What one pass over a line finds: where it ends (after its CR and the LF
// right after it), whether it holds an ANSI sequence or colour codes, and
// whether a code 1, 2 or 4 asks for one of the other rules.
struct LineFacts {
  size_t end = 0;
  bool ansi = false;
  bool colour = false;
  bool special = false;
};

LineFacts ScanLine(std::string_view text, size_t at) {
  LineFacts f;
  f.end = text.size();
  for (size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    // Printable characters other than "|" matter to no rule.
    if (static_cast<unsigned char>(c) >= 32 && c != '|') continue;
    if (c == kCr) {
      f.end = i + 1;
      if (f.end < text.size() && text[f.end] == kLf) ++f.end;
      break;
    }
    if (c == kEsc) {
      f.ansi |= i + 1 < text.size() && text[i + 1] == '[';
    } else if (c == kHeart || c == '|') {
      f.colour = true;
    } else if (c == kCodeBeforeCr || c == kCentre || c == kOptional) {
      f.special = true;
    }
  }
  return f;
}

// The rules of one line that holds no ANSI sequence.
void AppendPlainLine(std::string_view work, const ExtractOptions& options,
                     BodyScratch& scratch, std::string* out) {
  if (!options.colour && HasColourCodes(work)) {
    scratch.line.clear();
    AppendNoColor(work, &scratch.line);
    work = scratch.line;
  }
  // A code 1 right before the line's CR goes.
  const size_t cr = work.ends_with(kCrLf) ? work.size() - 2
                    : !work.empty() && work.back() == kCr
                        ? work.size() - 1
                        : std::string_view::npos;
  if (cr != std::string_view::npos && cr > 0 && work[cr - 1] == kCodeBeforeCr) {
    if (work.data() != scratch.line.data()) scratch.line.assign(work);
    scratch.line.erase(cr - 1, 1);
    work = scratch.line;
  }
  if (IsOptional(work)) {
    if (!options.optional_lines) return;
    work.remove_prefix(2);
  }
  if (!work.empty() && work[0] == kCentre) {
    std::string& visible = scratch.visible;
    visible.clear();
    AppendNoColor(work.substr(1), &visible);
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

// A line that ends with a bare CR, with the LF that forcing puts after the
// CR before any rule looks at the line (a colour code may take the CR, never
// the LF).
std::string_view WithForcedLf(std::string_view line,
                              const ExtractOptions& options,
                              BodyScratch& scratch) {
  if (!options.force_lf || line.empty() || line.back() != kCr) return line;
  scratch.forced.assign(line);
  scratch.forced.push_back(kLf);
  return scratch.forced;
}

// What a whole text holds: ESC characters, the codes 1, 2 and 4 of the
// line rules, and CRs without an LF right after them.
struct TextFacts {
  bool escapes = false;
  bool codes = false;
  bool bare_crs = false;
};

// One pass over the text, sixteen characters at a time: a text of a few
// kilobytes is looked at in a few hundred steps.
TextFacts FindFacts(std::string_view text) {
  using Chunk = unsigned char __attribute__((vector_size(16)));
  const size_t n = text.size();
  Chunk escapes{}, codes{}, bare{};
  size_t i = 0;
  for (; i + 17 <= n; i += 16) {
    Chunk c, next;
    std::memcpy(&c, text.data() + i, 16);
    std::memcpy(&next, text.data() + i + 1, 16);
    escapes |= c == kEsc;
    codes |= (c == kCodeBeforeCr) | (c == kCentre) | (c == kOptional);
    bare |= (c == kCr) & (next != kLf);
  }
  TextFacts f;
  for (int k = 0; k < 16; ++k) {
    f.escapes |= escapes[k] != 0;
    f.codes |= codes[k] != 0;
    f.bare_crs |= bare[k] != 0;
  }
  for (; i < n; ++i) {
    const char c = text[i];
    f.escapes |= c == kEsc;
    f.codes |= c == kCodeBeforeCr || c == kCentre || c == kOptional;
    f.bare_crs |= c == kCr && (i + 1 == n || text[i + 1] != kLf);
  }
  return f;
}

// Where the first line starts that the rules change, in a text without
// ANSI sequences and colour codes to remove: one that starts with code 2
// or 4, has a code 1 before its CR, or (forcing LF) ends with a bare CR.
// npos when there is none.
size_t FirstLineForRules(std::string_view text, const ExtractOptions& options) {
  for (size_t at = 0; at < text.size();) {
    if (text[at] == kCentre || text[at] == kOptional) return at;
    const size_t cr = text.find(kCr, at);
    if (cr == std::string_view::npos) return std::string_view::npos;
    if (cr > at && text[cr - 1] == kCodeBeforeCr) return at;
    const size_t line = at;
    at = cr + 1;
    if (at < text.size() && text[at] == kLf) {
      ++at;
    } else if (options.force_lf) {
      return line;
    }
  }
  return std::string_view::npos;
}

// The rules line by line for a text without ANSI sequences.
void AppendPlainLines(std::string_view text, const ExtractOptions& options,
                      BodyScratch& scratch, std::string* out) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(kCr, at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (end < text.size() && text[end] == kLf) ++end;
    const std::string_view line =
        WithForcedLf(text.substr(at, end - at), options, scratch);
    at = end;
    if (FirstLineForRules(line, options) != std::string_view::npos) {
      AppendPlainLine(line, options, scratch, out);
    } else {
      out->append(line);
    }
  }
}

// The rules line by line, for a text that holds an ANSI sequence.
void AppendLines(std::string_view body, const ExtractOptions& options,
                 BodyScratch& scratch, std::string* out) {
  bool last_ansi = false;
  for (size_t at = 0; at < body.size();) {
    const LineFacts facts = ScanLine(body, at);
    const std::string_view line =
        WithForcedLf(body.substr(at, facts.end - at), options, scratch);
    at = facts.end;
    last_ansi = facts.ansi;
    if (last_ansi) {
      // Only the optional-line mark comes off a line with an ANSI sequence.
      if (IsOptional(line)) {
        if (options.optional_lines) out->append(line.substr(2));
      } else {
        out->append(line);
      }
    } else if (!facts.special && (options.colour || !facts.colour)) {
      out->append(line);  // nothing of the rules applies
    } else {
      AppendPlainLine(line, options, scratch, out);
    }
  }
  if (!last_ansi) out->append(kCrLf);
}

}  // namespace

bool TakeHeaderFields(uint32_t main_type, std::string_view text,
                      HeaderFields* fields, std::string_view* body) {
  size_t at = 0;
  // The next part of the text up to a terminator, which is passed over.
  auto take = [&](std::string_view end, std::string* field) {
    const size_t stop = text.find(end, at);
    if (stop == std::string_view::npos) return false;
    field->clear();
    AppendNoColor(text.substr(at, stop - at), field);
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

void AppendHeaderBlock(std::span<const HeaderLine> lines, std::string* out) {
  // Written into place in one go: the frame, one line per field (the side,
  // a blank, the label, a blank, the bar, a blank, the value in its width,
  // a blank, the side), the frame, and the empty line.
  constexpr size_t kLine = kLineWidth + 2;
  const size_t at = out->size();
  out->resize(at + (lines.size() + 2) * kLine + 2);
  char* p = out->data() + at;
  PutFrame(kTopLeft, kTopTee, kTopRight, p);
  p += kLine;
  for (const auto& [label, value] : lines) {
    std::memset(p, ' ', kLineWidth);
    p[0] = kSide;
    label.copy(p + 2, kLabelSpan - 2);
    p[1 + kLabelSpan] = kBar;
    value.copy(p + 3 + kLabelSpan, kValueWidth);
    p[kLineWidth - 1] = kSide;
    p[kLineWidth] = kCr;
    p[kLineWidth + 1] = kLf;
    p += kLine;
  }
  PutFrame(kBottomLeft, kBottomTee, kBottomRight, p);
  p[kLine] = kCr;
  p[kLine + 1] = kLf;
}

void AppendBody(std::string_view body, const ExtractOptions& options,
                BodyScratch& scratch, std::string* out) {
  const TextFacts facts = FindFacts(body);
  if (facts.escapes) {
    AppendLines(body, options, scratch, out);
    return;
  }
  // Without an ANSI sequence anywhere the colour codes (which never reach
  // across a line end) come off the whole text at once, written where it
  // goes; most texts then need no other rule, and only when one does are
  // the lines written again one by one.
  ExtractOptions rules = options;
  const size_t base = out->size();
  if (options.colour) {
    out->append(body);
  } else if (AppendNoColor(body, out)) {
    // A code took a line's CR, or stood between a CR and what follows
    // it: only line by line do the lines stay as they are.
    out->resize(base);
    AppendLines(body, options, scratch, out);
    return;
  } else {
    rules.colour = true;
  }
  // Removing the colour codes (that touch no CR) leaves the codes 1, 2
  // and 4 and the line ends as they were: without those codes, and without
  // a bare CR to get an LF, no line needs a look.
  if (!facts.codes && (!options.force_lf || !facts.bare_crs)) {
    out->append(kCrLf);
    return;
  }
  // The lines before the first one that the rules change stand as they
  // are written.
  const std::string_view written(out->data() + base, out->size() - base);
  if (const size_t first = FirstLineForRules(written, rules);
      first != std::string_view::npos) {
    scratch.body.assign(written.substr(first));
    out->resize(base + first);
    AppendPlainLines(scratch.body, rules, scratch, out);
  }
  out->append(kCrLf);
}

}  // namespace vx2
