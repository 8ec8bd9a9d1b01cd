// The pull-down menus and help texts of the packet summary and the item
// selection list offer only what the views do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "netview/packet_summary.h"
#include "selectview/item_list.h"
#include "selectview/list_rig.h"
#include "ui/pull_down.h"
#include "ui/resource_block.h"

namespace vx2 {
namespace {

class ListMenusTest : public ::testing::Test, public test::ListRig {
 protected:
  // The lines of a help text, run together.
  std::string HelpText(const std::string& code) {
    std::string payload;
    EXPECT_TRUE(
        ReadResourceBlock(t.app, "help_text_" + code, "test", &payload));
    PayloadReader r{payload};
    r.Text(r.Byte());  // the title
    std::string lines;
    for (int n = r.Word(); n > 0; --n) lines += r.Text(r.Byte()) + "\n";
    return lines;
  }
};

TEST_F(ListMenusTest, EveryMenuEntryIsAKeyOfItsView) {
  struct Set {
    const char* view;
    int first, last;
    std::function<bool(const std::string&)> knows;
  } sets[] = {
      {"item selection list", 10, 15, ItemListKnowsKey},
      {"packet summary", 28, 30, SummaryKnowsKey},
  };
  for (const Set& s : sets) {
    SCOPED_TRACE(s.view);
    for (int m = s.first; m <= s.last; ++m) {
      PullDownMenu menu;
      ASSERT_TRUE(LoadPD(t.app, m, &menu)) << m;
      for (const PullDownEntry& e : menu.entries) {
        if (e.separator) continue;
        EXPECT_TRUE(s.knows(e.key)) << MenuName(m) << ": " << e.text;
      }
    }
  }
  // What a view refuses is no key of it: the item list extracts nothing.
  EXPECT_TRUE(SummaryKnowsKey("\x05"));
  EXPECT_FALSE(ItemListKnowsKey(ExtKey(18)));
}

TEST_F(ListMenusTest, TheHelpOfTheSummaryOffersItsExtraction) {
  const std::string summary = HelpText("pktsum");
  EXPECT_NE(summary.find("Ctrl+T/Ctrl+U"), std::string::npos);
  EXPECT_NE(summary.find("Ctrl+E"), std::string::npos);
}

}  // namespace
}  // namespace vx2
