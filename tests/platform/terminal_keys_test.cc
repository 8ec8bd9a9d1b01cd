// The escape delay from ESCDELAY, and what it decides: ESC and a letter
// are Alt+letter only when the letter comes within the delay.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.h"
#include "platform/key_source.h"

namespace vx2 {
namespace {

TEST(TerminalKeysTest, EscapeDelayFromEscdelay) {
  const struct {
    const char* value;
    int ms;
  } cases[] = {
      {nullptr, 25},  {"", 25},         {"100", 100},  {"0", 0},
      {"1000", 1000}, {"10000", 10000}, {"10001", 25}, {"-5", 25},
      {"50ms", 25},   {" 50", 25},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeDelayMs(c.value), c.ms) << (c.value ? c.value : "unset");
  }
}

TEST(TerminalKeysTest, ALongerDelayMakesALateLetterAnAltKey) {
  for (const int delay : {25, 300}) {
    SCOPED_TRACE(delay);
    KeyDecoder d(delay);
    d.Feed("\033", 0);
    d.Flush(200);  // a slow link: the letter comes 200 ms after the ESC
    d.Feed("x", 200);
    d.Flush(200 + delay);
    if (delay > 200) {
      EXPECT_EQ(d.Next(), ExtKey(45));  // Alt+X
    } else {
      EXPECT_EQ(d.Next(), "\033");
      EXPECT_EQ(d.Next(), "x");
    }
  }
}

}  // namespace
}  // namespace vx2
