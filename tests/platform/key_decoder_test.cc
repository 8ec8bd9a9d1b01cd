#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_source.h"

namespace vx2 {
namespace {

using Keys = std::vector<std::string>;

std::string X(int scan) { return ExtKey(scan); }
const std::string kEsc = "\033";

// Feeds the bytes at once, lets the escape delay pass, and collects keys.
Keys Decode(const std::string& bytes, KeyDecoder& d) {
  d.Feed(bytes, 1000);
  d.Flush(1000 + KeyDecoder::kDefaultEscapeMs);
  Keys keys;
  while (d.HasKey()) keys.push_back(d.Next());
  return keys;
}
Keys Decode(const std::string& bytes) {
  KeyDecoder d;
  return Decode(bytes, d);
}

struct Row {
  const char* terminal;
  std::string bytes;
  std::string key;
};

// What each terminal sends for every key the program uses.
const std::vector<Row>& TerminalForms() {
  static const std::vector<Row> kRows = {
      {"xterm", "\033OP", X(59)},        {"xterm", "\033OQ", X(60)},
      {"xterm", "\033OR", X(61)},        {"xterm", "\033OS", X(62)},
      {"xterm", "\033[15~", X(63)},      {"xterm", "\033[17~", X(64)},
      {"xterm", "\033[18~", X(65)},      {"xterm", "\033[19~", X(66)},
      {"xterm", "\033[20~", X(67)},      {"xterm", "\033[21~", X(68)},
      {"xterm", "\033[A", X(72)},        {"xterm", "\033[B", X(80)},
      {"xterm", "\033[D", X(75)},        {"xterm", "\033[C", X(77)},
      {"xterm", "\033OH", X(71)},        {"xterm", "\033OF", X(79)},
      {"xterm", "\033[H", X(71)},        {"xterm", "\033[F", X(79)},
      {"xterm", "\033[5~", X(73)},       {"xterm", "\033[6~", X(81)},
      {"xterm", "\033[2~", X(82)},       {"xterm", "\033[3~", X(83)},
      {"xterm", "\033OE", X(76)},        {"xterm", "\033[E", X(76)},
      {"xterm", "\033[1;5D", X(115)},    {"xterm", "\033[1;5C", X(116)},
      {"xterm", "\033[1;5A", X(141)},    {"xterm", "\033[1;5B", X(145)},
      {"xterm", "\033[1;5H", X(119)},    {"xterm", "\033[1;5F", X(117)},
      {"xterm", "\033[1;3D", X(155)},    {"xterm", "\033[1;3C", X(157)},
      {"xterm", "\033[15;5~", X(98)},
      // xterm in application cursor mode.
      {"xterm", "\033OA", X(72)},        {"xterm", "\033OB", X(80)},
      {"xterm", "\033OD", X(75)},        {"xterm", "\033OC", X(77)},
      {"tmux", "\033[1~", X(71)},        {"tmux", "\033[4~", X(79)},
      {"tmux", "\033[G", X(76)},         {"tmux", "\033\033OD", X(155)},
      {"tmux", "\033\033OC", X(157)},    {"tmux", "\033[1;3D", X(155)},
      {"tmux", "\033[1;5D", X(115)},     {"tmux", "\033[1;5H", X(119)},
      {"linux", "\033[[A", X(59)},       {"linux", "\033[[B", X(60)},
      {"linux", "\033[[C", X(61)},       {"linux", "\033[[D", X(62)},
      {"linux", "\033[[E", X(63)},       {"linux", "\033[17~", X(64)},
      {"linux", "\033[21~", X(68)},      {"linux", "\033[1~", X(71)},
      {"linux", "\033[4~", X(79)},       {"linux", "\033[G", X(76)},
      {"linux", "\033[2~", X(82)},       {"linux", "\033[3~", X(83)},
      {"putty", "\033[11~", X(59)},      {"putty", "\033[12~", X(60)},
      {"putty", "\033[13~", X(61)},      {"putty", "\033[14~", X(62)},
      {"putty", "\033[15~", X(63)},      {"putty", "\033[1~", X(71)},
      {"putty", "\033[4~", X(79)},       {"putty", "\033Ou", X(76)},
      {"putty", "\033[G", X(76)},        {"putty", "\033\033[D", X(155)},
      {"putty", "\033\033[C", X(157)},   {"putty", "\033[5~", X(73)},
      {"rxvt", "\033Od", X(115)},        {"rxvt", "\033Oc", X(116)},
      {"rxvt", "\033[7^", X(119)},       {"rxvt", "\033[8^", X(117)},
      {"rxvt", "\033[7~", X(71)},        {"rxvt", "\033[8~", X(79)},
      // Application keypad: the digits as with Num Lock on.
      {"keypad", "\033Ox", "8"},         {"keypad", "\033Or", "2"},
      {"keypad", "\033OM", "\r"},
  };
  return kRows;
}

TEST(KeyDecoderTest, EveryTerminalFormGivesItsDosKey) {
  for (const Row& row : TerminalForms()) {
    EXPECT_EQ(Decode(row.bytes), Keys{row.key})
        << row.terminal << " " << testing::PrintToString(row.bytes);
  }
}

TEST(KeyDecoderTest, EveryTerminalFormDecodesWithoutWaiting) {
  // A whole sequence needs no escape delay: the key is there at once.
  for (const Row& row : TerminalForms()) {
    KeyDecoder d;
    d.Feed(row.bytes, 0);
    EXPECT_EQ(d.Next(), row.key) << row.terminal << " "
                                 << testing::PrintToString(row.bytes);
    EXPECT_EQ(d.Deadline(), -1);
  }
}

TEST(KeyDecoderTest, OrdinaryAndControlBytes) {
  const std::vector<std::pair<std::string, Keys>> cases = {
      {"aZ5 ", {"a", "Z", "5", " "}},
      {"\r", {"\r"}},
      {"\n", {"\r"}},              // LF is Enter too
      {"\r\n", {"\r"}},            // CR LF is one Enter
      {"\r\r", {"\r", "\r"}},
      {"\x7f", {"\b"}},            // DEL from the Backspace key
      {"\b", {"\b"}},
      {"\t", {"\t"}},
      {"\x03", {BreakKey()}},      // Ctrl+C is the break key
      {"\x04\x05\x0f\x12\x16", {"\x04", "\x05", "\x0f", "\x12", "\x16"}},
      {"\x01\x1a", {"\x01", "\x1a"}},
      {std::string(1, '\0'), {}},  // Ctrl+Space has no DOS key
  };
  for (const auto& [bytes, keys] : cases) {
    EXPECT_EQ(Decode(bytes), keys) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoderTest, AltLettersGiveTheBiosScanCodes) {
  const std::string letters = "qwertyuiop[]asdfghjklzxcvbnm";
  const std::vector<int> codes = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                  26, 27, 30, 31, 32, 33, 34, 35, 36, 37,
                                  38, 44, 45, 46, 47, 48, 49, 50};
  ASSERT_EQ(letters.size(), codes.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(Decode(kEsc + letters[i]), Keys{X(codes[i])}) << letters[i];
  }
  EXPECT_EQ(Decode("\033G"), Keys{X(34)});  // with Shift the same key
  EXPECT_EQ(Decode("\033O"), Keys{X(24)});  // Alt+O: no sequence follows
  EXPECT_EQ(Decode("\0331"), Keys{X(120)});
}

TEST(KeyDecoderTest, EscAloneIsEscOnlyAfterTheDelay) {
  KeyDecoder d;
  d.Feed(kEsc, 100);
  EXPECT_FALSE(d.HasKey());
  EXPECT_EQ(d.Deadline(), 100 + KeyDecoder::kDefaultEscapeMs);
  d.Flush(110);  // still within the delay: it may start Alt+key
  EXPECT_FALSE(d.HasKey());
  d.Flush(125);
  EXPECT_EQ(d.Next(), kEsc);
  EXPECT_EQ(d.Deadline(), -1);
}

TEST(KeyDecoderTest, EscThenALetterWithinTheDelayIsAlt) {
  KeyDecoder d;
  d.Feed(kEsc, 100);
  d.Feed("x", 115);
  EXPECT_EQ(d.Next(), X(45));  // Alt+X
  EXPECT_FALSE(d.HasKey());
}

TEST(KeyDecoderTest, EscThenALetterAfterTheDelayIsTwoKeys) {
  KeyDecoder d;
  d.Feed(kEsc, 100);
  d.Flush(130);
  d.Feed("x", 140);
  EXPECT_EQ(d.Next(), kEsc);
  EXPECT_EQ(d.Next(), "x");
}

TEST(KeyDecoderTest, EscBeforeAControlKeyIsEscAndThatKey) {
  EXPECT_EQ(Decode("\033\r"), (Keys{kEsc, "\r"}));
  EXPECT_EQ(Decode("\033\033"), (Keys{kEsc, kEsc}));
  EXPECT_EQ(Decode("\033\x03"), (Keys{kEsc, BreakKey()}));
}

TEST(KeyDecoderTest, AltBracketOnlyWhenNoSequenceFollows) {
  EXPECT_EQ(Decode("\033["), Keys{X(26)});
  EXPECT_EQ(Decode("\033]"), Keys{X(27)});
  // A byte that cannot continue a sequence ends Alt+[ at once.
  EXPECT_EQ(Decode("\033[\r"), (Keys{X(26), "\r"}));
  // A letter within the delay makes it a sequence (here Up), not Alt+[.
  KeyDecoder d;
  d.Feed("\033[", 0);
  EXPECT_FALSE(d.HasKey());
  d.Feed("A", 20);
  EXPECT_EQ(d.Next(), X(72));
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsWithinTheDelay) {
  const std::vector<std::pair<std::string, std::string>> splits = {
      {"\033", "[1;5D"}, {"\033[1", ";5D"}, {"\033[1;5", "D"},
      {"\033O", "P"},    {"\033[[", "A"},   {"\033\033", "[D"},
      {"\033\033O", "D"}, {"\033[15;5", "~"},
  };
  const std::vector<std::string> want = {X(115), X(115), X(115), X(59),
                                         X(59),  X(155), X(155), X(98)};
  for (size_t i = 0; i < splits.size(); ++i) {
    KeyDecoder d;
    d.Feed(splits[i].first, 0);
    EXPECT_FALSE(d.HasKey()) << i;
    d.Flush(10);
    d.Feed(splits[i].second, 20);
    EXPECT_EQ(d.Next(), want[i]) << i;
    EXPECT_FALSE(d.HasKey()) << i;
  }
}

TEST(KeyDecoderTest, UnknownOrCutSequencesAreDroppedWhole) {
  const std::vector<std::pair<std::string, Keys>> cases = {
      {"\033[1;2A", {}},           // Shift+Up: not a key of the program
      {"\033[99~x", {"x"}},        // unknown, then an ordinary key
      {"\033[200~", {}},           // bracketed paste start
      {"\033[1;5", {}},            // cut short by the delay
      {"\033[12;3\rq", {"\r", "q"}},
      {"\033\033[A", {}},          // Alt+Up
      {"\033[" + std::string(40, '1') + "~z", {"z"}},  // runaway parameters
  };
  for (const auto& [bytes, keys] : cases) {
    EXPECT_EQ(Decode(bytes), keys) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoderTest, PuttyCtrlArrowsOnceNormalArrowsWereSeen) {
  // PuTTY in normal mode: plain Left is ESC [ D, Ctrl+Left ESC O D.
  KeyDecoder d;
  EXPECT_EQ(Decode("\033[D\033OD\033OC\033OA\033OB", d),
            (Keys{X(75), X(115), X(116), X(141), X(145)}));
}

TEST(KeyDecoderTest, Utf8InputBecomesCp437WhereItExists) {
  const std::vector<std::pair<std::string, Keys>> cases = {
      {"\xc3\xa9", {"\x82"}},            // é
      {"\xc3\xbc\xc3\x9f", {"\x81", "\xe1"}},  // ü ß
      {"\xc2\xa3", {"\x9c"}},            // £
      {"\xe2\x96\x91", {"\xb0"}},        // ░
      {"\xe2\x82\xac", {}},              // € is not in the code page
      {"\xf0\x9f\x98\x80", {}},          // an emoji
      {"\xe2\x98\xba", {}},              // ☺ is the glyph of 0x01, no key
  };
  for (const auto& [bytes, keys] : cases) {
    EXPECT_EQ(Decode(bytes), keys) << testing::PrintToString(bytes);
  }
  KeyDecoder d;
  d.Feed("\xc3", 0);
  EXPECT_FALSE(d.HasKey());
  d.Feed("\xa9", 5);
  EXPECT_EQ(d.Next(), "\x82");
}

TEST(KeyDecoderTest, EightBitAltFromTerminalsWithoutUtf8) {
  EXPECT_EQ(Decode("\xf8"), Keys{X(45)});  // 'x' | 0x80
  // A UTF-8 lead byte with nothing after it in time is the same form.
  EXPECT_EQ(Decode("\xe4"), Keys{X(32)});  // 'd' | 0x80
  EXPECT_EQ(Decode("\xc3"), Keys{X(46)});  // 'C' | 0x80
}

TEST(KeyDecoderTest, SequencesFromTheTerminfoEntryAreAdded) {
  KeyDecoder d;
  d.AddSequence("\033[1;9D", ExtKey(155));  // an unusual Alt+Left
  d.AddSequence("\033[A", ExtKey(141));     // a built-in form keeps its key
  d.AddSequence("x", ExtKey(1));            // plain bytes are not taken
  EXPECT_EQ(Decode("\033[1;9D\033[Ax", d), (Keys{X(155), X(72), "x"}));
}

TEST(KeyDecoderTest, NothingIsLeftPendingAfterTheDelay) {
  // Whatever arrives, once the delay has passed every byte is decided.
  const std::vector<std::string> inputs = {
      "\033", "\033[", "\033O", "\033\033", "\033\033[", "\033[1;", "\xe2\x96",
      "\033[[",
  };
  for (const std::string& in : inputs) {
    KeyDecoder d;
    d.Feed(in, 0);
    d.Flush(KeyDecoder::kDefaultEscapeMs);
    EXPECT_EQ(d.Deadline(), -1) << testing::PrintToString(in);
  }
}

}  // namespace
}  // namespace vx2
