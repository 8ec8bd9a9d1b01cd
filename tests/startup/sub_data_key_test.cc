// Alt+U in the browser: the sub data of sub-board traffic only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/subs_lines.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = test::bk;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct SubKeyRig {
  SubKeyRig(uint16_t main_type, const std::string& text) {
    fixture::Item i;
    i.main_type = main_type;
    i.text = text;
    fixture::Packet p;
    p.Add(i);
    h.WritePacket(p);
    h.t.app.set.use_pull_down = false;
    h.t.dir.Write("SUBS.A", fixture::SubsLine("GEN", 12, "G", "Chat") + "\r\n");
    h.t.keys.before_key = [this](const std::string&) {
      line1.push_back(h.t.Text(21, 6, 69));
      hosts.push_back(h.t.Text(10, 68, 6));
    };
  }
  BrowserRig h;
  std::vector<std::string> line1, hosts;
};

TEST(SubDataKeyTest, APostShowsItsSub) {
  SubKeyRig r(26, std::string("GEN\0\0\0\0\0Hello\r\n", 15));
  r.h.Ext(bk::kAltU);
  r.h.Type("\x1b");  // leaves the panel
  r.h.ExitKeys();
  r.h.Run();
  ASSERT_GE(r.hosts.size(), 2u);
  EXPECT_EQ(r.hosts[1], "   @12");
  EXPECT_EQ(r.h.LoTones(), 0);
}

TEST(SubDataKeyTest, OtherItemsDoNotBelongToASub) {
  SubKeyRig r(2, "Hello\r\n");
  r.h.Ext(bk::kAltU);
  r.h.Type("x");  // ends the pause
  r.h.ExitKeys();
  r.h.Run();
  ASSERT_GE(r.line1.size(), 2u);
  EXPECT_EQ(TrimRight(r.line1[1]),
            "Error: This item does not belong to a sub!");
}

// Alt+U goes to the sub data for every kind of sub-board traffic, and
// refuses every other item with its message.
TEST(SubDataKeyTest, TheMainTypesThatBelongToASub) {
  const std::string text("GEN\0\0\0\0\0Hello\r\n", 15);
  for (const uint16_t type : {2, 3, 5, 7, 10, 16, 17, 18, 19, 20, 26}) {
    SCOPED_TRACE(type);
    const bool belongs =
        type == 3 || type == 5 || (type >= 16 && type <= 19) || type == 26;
    SubKeyRig r(type, text);
    r.h.Ext(bk::kAltU);
    // Ends the error's pause, or is refused on the panel; ESC then leaves
    // the panel, or asks for another packet in the browser ("n").
    r.h.Type("x\x1bn");
    r.h.ExitKeys();
    r.h.Run();
    ASSERT_GE(r.line1.size(), 2u);
    EXPECT_EQ(
        TrimRight(r.line1[1]) == "Error: This item does not belong to a sub!",
        !belongs);
    EXPECT_EQ(r.h.t.keys.Pending(), 0u);
  }
}

}  // namespace
}  // namespace vx2
