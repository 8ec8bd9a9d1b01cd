// Extraction and the configuration editor from the browser: Alt+E on the
// current item, Ctrl+E with its two filter questions, F2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "configview/config_editor.h"
#include "extractview/extract.h"
#include "extractview/extract_expect.h"
#include "select/item_flags.h"
#include "selectview/search_form.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
using test::Mail;
namespace bk = browser_keys;

// A browser with the program's own extraction, writing into GFILES/.
class ExtractBrowser : public BrowserRig {
 public:
  ExtractBrowser() {
    ops.extract = Extract;
    ops.config = config;
    t.app.host.gfiles_dir = t.dir.File("GFILES") + "/";
    std::filesystem::create_directories(t.app.host.gfiles_dir);
  }
  void Write(const std::vector<fixture::Item>& items) {
    fixture::Packet p;
    for (const fixture::Item& item : items) p.Add(item);
    WritePacket(p);
  }
  std::string Out() const { return t.dir.Read("GFILES/LETTER.TXT"); }
  bool OutExists() const {
    return std::filesystem::exists(t.dir.File("GFILES/LETTER.TXT"));
  }
  // Whether message line 1 read `text` when the browser redrew.
  bool Showed(const std::string& text) const {
    for (const Shown& s : shown) {
      if (s.line1.rfind(text, 0) == 0) return true;
    }
    return false;
  }
};

struct AltECase {
  const char* name;
  fixture::Item item;
  std::string message;  // line 1 after the key ("" for the tone alone)
  bool written;
};

// Alt+E extracts an e-mail or post with plain text; the others are
// refused with the reason, a blanked item with the tone alone.
TEST(BrowserExtractTest, AltEOnTheCurrentItem) {
  fixture::Item other = Mail("A", "a\r\n");
  other.main_type = 28;
  fixture::Item method = Mail("A", "a\r\n");
  method.method = 1;
  const AltECase cases[] = {
      {"an e-mail", Mail("A", "a\r\n"), "1 item extracted", true},
      {"a post", Mail("A", "a\r\n", 3, 1), "1 item extracted", true},
      {"another type", other, "Error: Can't extract - not a post or e-mail!",
       false},
      {"method 1", method, "Error: Can't extract - text is Method<>0!", false},
      {"a blanked item", fixture::BlankedItem(test::kHostNode, 40, 1700000000),
       "", false},
  };
  for (const AltECase& c : cases) {
    SCOPED_TRACE(c.name);
    ExtractBrowser h;
    h.t.app.set.safety = false;
    h.Write({c.item, Mail("B", "b\r\n")});
    h.Ext(bk::kAltE);
    if (c.written) h.Type("gLETTER.TXT\r");
    if (!c.message.empty()) h.Type(" ");  // ends the pause
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.OutExists(), c.written);
    if (c.message.empty()) {
      EXPECT_EQ(h.LoTones(), 1);
    } else {
      EXPECT_TRUE(h.Showed(c.message)) << c.message;
    }
    EXPECT_EQ(h.t.app.pkt.current, 1);
  }
}

struct CtrlECase {
  const char* name;
  const char* criterion;        // main type entry, or ""
  std::vector<int32_t> tagged;  // before
  std::string answers;          // to the browser's two questions
  std::vector<int> expected;    // the items written
};

// Ctrl+E asks about the search form when it holds criteria and about the
// tags when some are tagged and the first answer was no.
TEST(BrowserExtractTest, CtrlEAsksForTheFiltersThenARange) {
  const CtrlECase cases[] = {
      {"no criteria, no tags", "", {}, "", {1, 2, 3}},
      {"tagged only", "", {2}, "y", {2}},
      {"not only the tagged", "", {2}, "n", {1, 2, 3}},
      {"matching the form", "3", {1}, "y", {2}},
      {"not matching, then tagged", "3", {1}, "ny", {1}},
  };
  for (const CtrlECase& c : cases) {
    SCOPED_TRACE(c.name);
    ExtractBrowser h;
    h.Write({Mail("A", "Text 1\r\n"), Mail("B", "Text 2\r\n", 3, 1),
             Mail("C", "Text 3\r\n")});
    h.after_load = [&](App& app) {
      for (int32_t k : c.tagged) SetTag(app, k, kFlagTagged, TagMode::kSet);
      if (*c.criterion != '\0') ApplyFieldEntry(app.search, 'A', c.criterion);
    };
    h.Type("\x05");
    h.Type(c.answers);
    h.Type("gLETTER.TXT\ryyyyyy\r\r\r");
    h.Type(" ");  // ends the pause after the count
    h.ExitKeys();
    h.Run();
    const std::string out = h.OutExists() ? h.Out() : "";
    std::vector<int> got;
    for (int k = 1; k <= 3; ++k) {
      if (out.find("Text " + std::to_string(k)) != std::string::npos) {
        got.push_back(k);
      }
    }
    EXPECT_EQ(got, c.expected);
    const int n = static_cast<int>(c.expected.size());
    EXPECT_TRUE(h.Showed(std::to_string(n) + " item" + (n == 1 ? "" : "s") +
                         " extracted"));
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

// F2 opens the configuration editor; what changes there is in effect when
// the browser has the keys again.
TEST(BrowserExtractTest, F2OpensTheConfigurationEditor) {
  ExtractBrowser h;
  h.Write({Mail("A", "a\r\n")});
  h.Ext(bk::kF2);
  h.Type("a");     // SOUND off
  h.Type("\x1b");  // leave
  h.Type("n");     // do not write BRIQ.INI
  h.ExitKeys();
  h.Run();
  EXPECT_FALSE(h.t.app.set.sound);
  EXPECT_FALSE(h.t.dir.Exists("BRIQ.INI"));
  EXPECT_EQ(h.t.keys.Pending(), 0u);
}

}  // namespace
}  // namespace vx2
