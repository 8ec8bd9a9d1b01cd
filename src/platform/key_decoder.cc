#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/key_source.h"

namespace vx2 {
namespace {

constexpr char kEsc = '\033';
// A sequence longer than this without its final byte is noise: dropped.
constexpr size_t kMaxSequence = 32;

namespace scan {
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64,
              kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kPad5 = 76,
              kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82,
              kDel = 83;
constexpr int kShiftTab = 15, kCtrlF5 = 98, kCtrlLeft = 115,
              kCtrlRight = 116, kCtrlEnd = 117, kCtrlHome = 119,
              kCtrlUp = 141, kCtrlDown = 145, kAltLeft = 155,
              kAltRight = 157;
}  // namespace scan

KeySequence E(std::string bytes, int code) {
  return {std::move(bytes), ExtKey(code)};
}
KeySequence C(std::string bytes, char ch) {
  return {std::move(bytes), std::string(1, ch)};
}

bool IsCsiParam(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool IsCsiFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

enum class Shape { kComplete, kIncomplete, kBroken, kRunaway };
struct SeqShape {
  Shape shape;
  size_t length;  // complete: the whole sequence; broken: the bytes before
                  // the one that cannot belong to it
};

// The shape of the ESC [ ... or ESC O ... sequence starting at s[at]
// (s[at] is ESC, s[at+1] is '[' or 'O'): parameter bytes, then one final
// byte. The Linux console's function keys are ESC [ [ letter.
SeqShape ShapeAt(std::string_view s, size_t at) {
  size_t i = at + 2;
  if (s[at + 1] == '[' && i < s.size() && s[i] == '[') {
    ++i;
    if (i >= s.size()) return {Shape::kIncomplete, 0};
    if (IsCsiFinal(static_cast<unsigned char>(s[i]))) {
      return {Shape::kComplete, i + 1 - at};
    }
    return {Shape::kBroken, i - at};
  }
  for (; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (IsCsiFinal(c)) return {Shape::kComplete, i + 1 - at};
    if (!IsCsiParam(c)) return {Shape::kBroken, i - at};
    if (i - at >= kMaxSequence) return {Shape::kRunaway, i - at};
  }
  return {Shape::kIncomplete, 0};
}

bool IsIntro(char c) { return c == '[' || c == 'O'; }

}  // namespace

const std::vector<KeySequence>& BuiltInKeySequences() {
  using namespace scan;
  static const std::vector<KeySequence> kTable = {
      // F1-F4: xterm and tmux ESC O P..S, the Linux console ESC [ [ A..D,
      // PuTTY ESC [ 11~..14~.
      E("\033OP", kF1), E("\033OQ", kF2), E("\033OR", kF3), E("\033OS", kF4),
      E("\033[[A", kF1), E("\033[[B", kF2), E("\033[[C", kF3),
      E("\033[[D", kF4), E("\033[11~", kF1), E("\033[12~", kF2),
      E("\033[13~", kF3), E("\033[14~", kF4),
      // F5-F10 (the Linux console's F5 is ESC [ [ E).
      E("\033[15~", kF5), E("\033[[E", kF5), E("\033[17~", kF6),
      E("\033[18~", kF7), E("\033[19~", kF8), E("\033[20~", kF9),
      E("\033[21~", kF10),
      // Ctrl+F5, the second break key.
      E("\033[15;5~", kCtrlF5),
      // Arrows in normal mode; ESC O A..D is decided in Lookup.
      E("\033[A", kUp), E("\033[B", kDown), E("\033[C", kRight),
      E("\033[D", kLeft),
      // Ctrl+arrows: xterm and tmux ESC [ 1 ; 5 x, rxvt ESC O a..d.
      E("\033[1;5A", kCtrlUp), E("\033[1;5B", kCtrlDown),
      E("\033[1;5C", kCtrlRight), E("\033[1;5D", kCtrlLeft),
      E("\033Oa", kCtrlUp), E("\033Ob", kCtrlDown), E("\033Oc", kCtrlRight),
      E("\033Od", kCtrlLeft),
      // Alt+Left/Right: xterm ESC [ 1 ; 3 x; tmux in application mode
      // ESC ESC O x; PuTTY ESC ESC [ x.
      E("\033[1;3D", kAltLeft), E("\033[1;3C", kAltRight),
      E("\033\033OD", kAltLeft), E("\033\033OC", kAltRight),
      E("\033\033[D", kAltLeft), E("\033\033[C", kAltRight),
      // Home/End: xterm ESC O H/F (application) or ESC [ H/F, tmux, the
      // Linux console and PuTTY ESC [ 1~/4~, rxvt ESC [ 7~/8~.
      E("\033OH", kHome), E("\033[H", kHome), E("\033[1~", kHome),
      E("\033[7~", kHome), E("\033OF", kEnd), E("\033[F", kEnd),
      E("\033[4~", kEnd), E("\033[8~", kEnd),
      // Ctrl+Home/End: xterm and tmux ESC [ 1 ; 5 H/F, rxvt ESC [ 7^/8^.
      E("\033[1;5H", kCtrlHome), E("\033[1;5F", kCtrlEnd),
      E("\033[7^", kCtrlHome), E("\033[8^", kCtrlEnd),
      E("\033[2~", kIns), E("\033[3~", kDel), E("\033[5~", kPgUp),
      E("\033[6~", kPgDn),
      // Keypad 5 without Num Lock: xterm ESC O E / ESC [ E, tmux and the
      // Linux console ESC [ G, PuTTY ESC O u.
      E("\033OE", kPad5), E("\033[E", kPad5), E("\033[G", kPad5),
      E("\033Ou", kPad5),
      E("\033[Z", kShiftTab),
      // The application keypad's other keys read as with Num Lock on.
      C("\033Op", '0'), C("\033Oq", '1'), C("\033Or", '2'), C("\033Os", '3'),
      C("\033Ot", '4'), C("\033Ov", '6'), C("\033Ow", '7'), C("\033Ox", '8'),
      C("\033Oy", '9'), C("\033On", '.'), C("\033Oj", '*'), C("\033Ok", '+'),
      C("\033Om", '-'), C("\033Oo", '/'), C("\033OM", '\r'),
  };
  return kTable;
}

int AltScanCode(char ch) {
  // The BIOS scan codes follow the rows of the PC keyboard.
  static constexpr std::string_view kRows[] = {"qwertyuiop[]", "asdfghjkl;'`",
                                               "\\zxcvbnm,./"};
  static constexpr int kFirst[] = {16, 30, 43};
  const char c = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a')
                                          : ch;
  for (int r = 0; r < 3; ++r) {
    const size_t at = kRows[r].find(c);
    if (at != std::string_view::npos) return kFirst[r] + static_cast<int>(at);
  }
  static constexpr std::string_view kDigits = "1234567890-=";
  const size_t at = kDigits.find(c);
  if (at != std::string_view::npos) return 120 + static_cast<int>(at);
  return 0;
}

KeyDecoder::KeyDecoder(int escape_ms) : escape_ms_(escape_ms) {
  for (const KeySequence& k : BuiltInKeySequences()) table_[k.bytes] = k.key;
}

void KeyDecoder::AddSequence(std::string_view bytes, std::string key) {
  // Only escape sequences: a plain byte keeps its own meaning.
  if (bytes.size() < 2 || bytes[0] != kEsc) return;
  table_.emplace(std::string(bytes), std::move(key));
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_ms_ = now_ms;
  Decode(false);
}

void KeyDecoder::Flush(int64_t now_ms) {
  if (!pending_.empty() && now_ms - last_ms_ >= escape_ms_) Decode(true);
}

std::string KeyDecoder::Next() {
  if (keys_.empty()) return std::string();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

int64_t KeyDecoder::Deadline() const {
  return pending_.empty() ? -1 : last_ms_ + escape_ms_;
}

void KeyDecoder::Decode(bool final) {
  while (!pending_.empty()) {
    std::string key;
    const size_t used = DecodeOne(final, &key);
    if (used == 0) return;
    pending_.erase(0, used);
    if (!key.empty()) keys_.push_back(std::move(key));
  }
}

size_t KeyDecoder::DecodeOne(bool final, std::string* key) {
  if (skipping_) {
    const auto c = static_cast<unsigned char>(pending_[0]);
    if (IsCsiParam(c)) return 1;
    skipping_ = false;
    if (IsCsiFinal(c)) return 1;
  }
  return pending_[0] == kEsc ? DecodeEscape(final, key)
                             : DecodePlain(final, key);
}

size_t KeyDecoder::DecodePlain(bool final, std::string* key) {
  const auto b = static_cast<unsigned char>(pending_[0]);
  if (b == 3) {  // Ctrl+C is the program's Ctrl+Break
    *key = BreakKey();
    return 1;
  }
  if (b == '\r' || b == '\n') {
    *key = "\r";
    // A terminal that sends CR LF for Enter gives one Enter.
    return (b == '\r' && pending_.size() > 1 && pending_[1] == '\n') ? 2 : 1;
  }
  if (b == 0x7F || b == 0x08) {  // DEL is what most terminals send for
    *key = "\b";                 // Backspace
    return 1;
  }
  if (b == 0) return 1;  // Ctrl+Space: no DOS key
  if (b < 0x80) {
    *key = std::string(1, static_cast<char>(b));
    return 1;
  }
  // UTF-8: a character that the upper half of the code page has becomes
  // its byte; any other is dropped.
  size_t len = b >= 0xC2 && b <= 0xDF   ? 2
               : b >= 0xE0 && b <= 0xEF ? 3
               : b >= 0xF0 && b <= 0xF4 ? 4
                                        : 0;
  char32_t ch = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t i = 1; i < len; ++i) {
    if (i >= pending_.size()) {
      if (!final) return 0;
      len = 0;  // cut short: a lone 8-bit byte after all
      break;
    }
    const auto c = static_cast<unsigned char>(pending_[i]);
    if ((c & 0xC0) != 0x80) {
      len = 0;
      break;
    }
    ch = (ch << 6) | (c & 0x3F);
  }
  if (len == 0) {
    // Not UTF-8: a terminal that sends Alt+key as the key's byte with the
    // high bit set (xterm's eight-bit input outside a UTF-8 locale).
    const int alt = AltScanCode(static_cast<char>(b & 0x7F));
    if (alt != 0) *key = ExtKey(alt);
    return 1;
  }
  const int byte = UnicodeToCp437High(ch);
  if (byte >= 0) *key = std::string(1, static_cast<char>(byte));
  return len;
}

size_t KeyDecoder::DecodeEscape(bool final, std::string* key) {
  const std::string_view s = pending_;
  if (s.size() == 1) {
    if (!final) return 0;
    *key = "\033";
    return 1;
  }
  if (IsIntro(s[1])) {
    const SeqShape sh = ShapeAt(s, 0);
    switch (sh.shape) {
      case Shape::kComplete:
        *key = Lookup(s.substr(0, sh.length));
        return sh.length;
      case Shape::kIncomplete:
        if (!final) return 0;
        if (s.size() == 2) {  // ESC [ or ESC O and nothing more in time
          *key = ExtKey(AltScanCode(s[1]));
          return 2;
        }
        return s.size();  // a sequence cut short: dropped whole
      case Shape::kBroken:
        if (sh.length == 2) {  // ESC [ then a byte no sequence has
          *key = ExtKey(AltScanCode(s[1]));
          return 2;
        }
        return sh.length;  // the unknown part dropped
      case Shape::kRunaway:
        skipping_ = true;  // the rest of it is dropped as it comes
        return sh.length;
    }
  }
  if (s[1] == kEsc) {
    // ESC ESC [ x / ESC ESC O x: Alt + a cursor key (PuTTY, tmux).
    if (s.size() == 2 && !final) return 0;
    if (s.size() > 2 && IsIntro(s[2])) {
      const SeqShape sh = ShapeAt(s, 1);
      if (sh.shape == Shape::kIncomplete && !final) return 0;
      if (sh.shape == Shape::kComplete) {
        *key = Lookup(s.substr(0, sh.length + 1));
        return sh.length + 1;
      }
    }
    *key = "\033";  // the first ESC was pressed on its own
    return 1;
  }
  const auto c = static_cast<unsigned char>(s[1]);
  if (c >= 0x20 && c < 0x7F) {
    const int alt = AltScanCode(static_cast<char>(c));
    if (alt != 0) *key = ExtKey(alt);
    return 2;
  }
  *key = "\033";  // ESC, then a control key or a character of its own
  return 1;
}

std::string KeyDecoder::Lookup(std::string_view seq) {
  if (seq.size() == 3 && seq[1] == '[' && seq[2] >= 'A' && seq[2] <= 'D') {
    csi_arrows_seen_ = true;
  }
  if (seq.size() == 3 && seq[1] == 'O' && seq[2] >= 'A' && seq[2] <= 'D') {
    static constexpr int kPlain[] = {72, 80, 77, 75};
    static constexpr int kCtrl[] = {141, 145, 116, 115};
    const int i = seq[2] - 'A';
    return ExtKey(csi_arrows_seen_ ? kCtrl[i] : kPlain[i]);
  }
  const auto it = table_.find(seq);
  return it == table_.end() ? std::string() : it->second;
}

}  // namespace vx2
