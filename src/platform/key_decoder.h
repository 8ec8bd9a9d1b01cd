// Turns the bytes a terminal sends into DOS key text (one character, or
// character 0 + the scan code). Pure: it reads no device and no clock; the
// caller hands it the bytes with the time they arrived and asks it to
// decide what is pending once the escape delay has passed.
#ifndef VX2_PLATFORM_KEY_DECODER_H_
#define VX2_PLATFORM_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx2 {

// One form a terminal sends for a key, and the DOS key text it stands for.
struct KeySequence {
  std::string bytes;
  std::string key;
};

// The built-in forms of xterm, tmux, the Linux console, PuTTY and rxvt.
const std::vector<KeySequence>& BuiltInKeySequences();

// The DOS scan code of Alt + a character (Alt+Q 16 ... Alt+M 50, Alt+[ 26,
// Alt+] 27, Alt+1 120 ...), 0 when the PC keyboard had none.
int AltScanCode(char ch);

class KeyDecoder {
 public:
  // An ESC followed within this delay by another byte starts Alt+key or a
  // key sequence; alone it is the ESC key.
  static constexpr int kDefaultEscapeMs = 25;

  explicit KeyDecoder(int escape_ms = kDefaultEscapeMs);

  // Teaches another sequence (taken from the terminfo entry at run time).
  // The built-in forms keep their meaning; only new sequences are added.
  void AddSequence(std::string_view bytes, std::string key);

  // Takes bytes that arrived at now_ms and decodes what is complete.
  void Feed(std::string_view bytes, int64_t now_ms);
  // Decides the bytes still pending once the escape delay has passed since
  // the last byte: an ESC alone becomes ESC, ESC [ alone Alt+[, a sequence
  // cut short is dropped.
  void Flush(int64_t now_ms);

  bool HasKey() const { return !keys_.empty(); }
  // The next decoded key, "" when there is none.
  std::string Next();
  // When bytes wait for the rest of a sequence: the time at which Flush
  // decides them; -1 when nothing is pending.
  int64_t Deadline() const;

 private:
  // Decodes one key from the front of pending_; returns the bytes used, 0
  // when more bytes are needed (never when `final`).
  size_t DecodeOne(bool final, std::string* key);
  size_t DecodePlain(bool final, std::string* key);
  size_t DecodeEscape(bool final, std::string* key);
  // The key of a complete sequence, "" for an unknown one.
  std::string Lookup(std::string_view seq);
  void Decode(bool final);

  int escape_ms_;
  std::map<std::string, std::string, std::less<>> table_;
  std::string pending_;
  int64_t last_ms_ = 0;
  std::deque<std::string> keys_;
  // PuTTY sends ESC O A..D for Ctrl+arrows while its plain arrows are
  // ESC [ A..D; other terminals send ESC O A..D for plain arrows in their
  // application mode. Once a plain arrow came as ESC [ x, the terminal is
  // in normal mode and ESC O x can only be the Ctrl form.
  bool csi_arrows_seen_ = false;
  // Inside an overlong sequence: its remaining bytes are dropped.
  bool skipping_ = false;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_KEY_DECODER_H_
