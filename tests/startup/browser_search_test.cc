// The browser's search keys: next and previous tagged item, next and
// previous search hit, the tag menu and the search form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "select/item_flags.h"
#include "selectview/search_form.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

struct SearchKeyCase {
  const char* name;
  std::vector<int32_t> tagged, hits;
  const char* criterion;       // main type entry, or ""
  std::vector<int> keys;       // extended keys
  std::vector<int32_t> shown;  // items shown after each key
  std::string line1;           // message line 1 when the last was shown
  int tones;
};

TEST(BrowserSearchTest, TaggedItemsAndSearchHits) {
  const SearchKeyCase cases[] = {
      {"next tagged, wrapping",
       {3, 5},
       {},
       "",
       {bk::kAltCloseBracket, bk::kAltRight, bk::kAltRight},
       {3, 5, 3},
       "",
       0},
      {"previous tagged, wrapping",
       {3, 5},
       {},
       "",
       {bk::kAltOpenBracket, bk::kAltLeft},
       {5, 3},
       "",
       0},
      {"no tags",
       {},
       {},
       "",
       {bk::kAltRight},
       {1},
       "Error: No items have been tagged!",
       1},
      {"next hit",
       {},
       {1, 2, 3, 4, 5},
       "2",
       {bk::kCtrlRight, bk::kCtrlRight},
       {2, 3},
       "",
       0},
      {"previous hit, wrapping", {}, {1}, "2", {bk::kCtrlLeft}, {5}, "", 0},
      {"no hits, no criteria",
       {},
       {},
       "",
       {bk::kCtrlRight},
       {1},
       "Error: No search criteria set - use F10 to define",
       1},
      {"no hits",
       {},
       {},
       "2",
       {bk::kCtrlLeft},
       {1},
       "Error: No items matched the last search criteria!",
       1},
      {"hits, but none matches now",
       {},
       {2},
       "9",
       {bk::kCtrlRight},
       {1},
       "Error: No items matched the last search criteria!",
       1},
  };
  for (const SearchKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserRig h;
    h.WritePacket(test::Emails(5));
    h.after_load = [&](App& app) {
      for (int32_t i : c.tagged) SetTag(app, i, kFlagTagged, TagMode::kSet);
      for (int32_t i : c.hits) SetTag(app, i, kFlagHit, TagMode::kSet);
      if (*c.criterion != '\0') ApplyFieldEntry(app.search, 'A', c.criterion);
    };
    for (int key : c.keys) h.Ext(key);
    if (!c.line1.empty()) h.Type(" ");  // ends the pause after the error
    h.ExitKeys();
    h.Run();
    std::vector<int32_t> shown;
    // The first shows the packet when it is loaded.
    for (size_t k = 1; k < h.shown.size(); ++k) {
      shown.push_back(h.shown[k].item);
    }
    EXPECT_EQ(shown, c.shown);
    if (!c.line1.empty()) {
      ASSERT_FALSE(h.shown.empty());
      EXPECT_EQ(h.shown.back().line1.substr(0, c.line1.size()), c.line1);
    }
    EXPECT_EQ(h.LoTones(), c.tones);
  }
}

TEST(BrowserSearchTest, F10MarksTheHitsAndF3OpensTheTagMenu) {
  BrowserRig h;
  h.WritePacket(test::Emails(4));
  h.after_load = [](App& app) { app.set.safety = false; };
  h.Ext(bk::kF10);
  h.Type("a2\r\x1b");  // main type 2, then leave the form
  h.Type(" ");         // ends the wait after the count
  h.Ext(bk::kF3);      // without its box the menu is left at once
  h.Ext(bk::kAltX);
  h.Run();
  EXPECT_EQ(h.ItemsWith(kFlagHit), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(h.ItemsWith(kFlagTagged), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(h.LoTones(), 0);
}

}  // namespace
}  // namespace vx2
