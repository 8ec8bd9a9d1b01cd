#include "packet/validate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "packet/raw_packet.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::RawItem;

// A header that passes every rule: main type 28, to node 5 from 1@1, no
// list, 10 text bytes.
RawItem Base() {
  RawItem r;
  r.main_type = 28;
  r.text = std::string(10, 'x');
  return r;
}

struct Case {
  const char* name;
  std::function<void(RawItem&)> change;
  bool valid;
  int64_t extra_bytes = 100;  // file bytes beyond the item's end (< 0: short)
};

TEST(CheckHeaderTest, ValidityRules) {
  const std::vector<Case> cases = {
      {"base", [](RawItem&) {}, true},
      {"ends on the last byte", [](RawItem&) {}, true, 0},
      {"one byte past the end", [](RawItem&) {}, false, -1},
      {"to node with a list",
       [](RawItem& r) {
         r.to_node = 12;
         r.dests = {3, 4};
       },
       false},
      {"list of two from user 5",
       [](RawItem& r) {
         r.to_node = 0;
         r.from_user = 5;
         r.dests = {3, 4};
       },
       true},
      {"destination count -1",
       [](RawItem& r) {
         r.dest_count = -1;
         r.force_count = true;
       },
       false},
      {"destination count 4097",
       [](RawItem& r) {
         r.to_node = 0;
         r.dest_count = 4097;
         r.force_count = true;
       },
       false, 9000},
      {"to user 32768", [](RawItem& r) { r.to_user = 32768; }, false},
      {"from user 40000", [](RawItem& r) { r.from_user = 40000; }, false},
      {"from node 0", [](RawItem& r) { r.from_node = 0; }, false},
      {"from node 0 and to node 0 from user 65535",
       [](RawItem& r) {
         r.from_node = 0;
         r.to_node = 0;
         r.from_user = 65535;
       },
       true},
      {"to node 0 without list", [](RawItem& r) { r.to_node = 0; }, false},
      {"main type 0", [](RawItem& r) { r.main_type = 0; }, false},
      {"main type 65", [](RawItem& r) { r.main_type = 65; }, false},
      {"main type 64", [](RawItem& r) { r.main_type = 64; }, true},
      {"text length 32767",
       [](RawItem& r) { r.text = std::string(32767, 'x'); }, true},
      {"text length 32768",
       [](RawItem& r) { r.text = std::string(32768, 'x'); }, false},
      {"negative text length",
       [](RawItem& r) {
         r.text_length = -5;
         r.force_length = true;
       },
       false},
      {"type 1 method 0", [](RawItem& r) { r.main_type = 1; }, false},
      {"type 1 method 1",
       [](RawItem& r) {
         r.main_type = 1;
         r.method = 1;
       },
       true},
      {"type 5 with a list",
       [](RawItem& r) {
         r.main_type = 5;
         r.to_node = 0;
         r.dests = {3, 4};
       },
       false},
      {"type 16 minor 0 no text",
       [](RawItem& r) {
         r.main_type = 16;
         r.text.clear();
       },
       false},
      {"type 16 minor 4 no text",
       [](RawItem& r) {
         r.main_type = 16;
         r.minor_type = 4;
         r.text.clear();
       },
       true},
      {"type 18 minor 0 two bytes",
       [](RawItem& r) {
         r.main_type = 18;
         r.text = "ab";
       },
       false},
      {"type 18 minor 0 three bytes",
       [](RawItem& r) {
         r.main_type = 18;
         r.text = "abc";
       },
       true},
      {"type 18 minor 2 no text",
       [](RawItem& r) {
         r.main_type = 18;
         r.minor_type = 2;
         r.text.clear();
       },
       false},
      {"type 18 minor 2 one byte",
       [](RawItem& r) {
         r.main_type = 18;
         r.minor_type = 2;
         r.text = "a";
       },
       true},
      {"type 12 minor 513 method 1",
       [](RawItem& r) {
         r.main_type = 12;
         r.minor_type = 513;
         r.method = 1;
       },
       true},
      {"type 12 minor 513 method 257",
       [](RawItem& r) {
         r.main_type = 12;
         r.minor_type = 513;
         r.method = 257;
       },
       true},
      {"type 12 minor 513 method 0",
       [](RawItem& r) {
         r.main_type = 12;
         r.minor_type = 513;
       },
       false},
      {"type 14 minor 3 method 259",
       [](RawItem& r) {
         r.main_type = 14;
         r.minor_type = 3;
         r.method = 259;
       },
       true},
      {"type 14 minor 3 method 1",
       [](RawItem& r) {
         r.main_type = 14;
         r.minor_type = 3;
         r.method = 1;
       },
       false},
      {"type 20 minor 1 with a list",
       [](RawItem& r) {
         r.main_type = 20;
         r.minor_type = 1;
         r.to_node = 0;
         r.dests = {3, 4};
       },
       false},
      {"type 20 minor 2 with a list",
       [](RawItem& r) {
         r.main_type = 20;
         r.minor_type = 2;
         r.to_node = 0;
         r.dests = {3, 4};
       },
       true},
      // Blanked items: only the size rules apply.
      {"blanked with odd fields",
       [](RawItem& r) {
         r.main_type = 65535;
         r.to_user = 40000;
         r.from_node = 0;
       },
       true},
      {"blanked list of 5000 that fits",
       [](RawItem& r) {
         r.main_type = 65535;
         r.dest_count = 5000;
         r.force_count = true;
         r.text.clear();
       },
       true, 0},
      {"blanked list of 5000 that does not fit",
       [](RawItem& r) {
         r.main_type = 65535;
         r.dest_count = 5000;
         r.force_count = true;
         r.text.clear();
       },
       false, -1},
      // Smaller than a header: taking it would move the scan back.
      {"blanked negative text length",
       [](RawItem& r) {
         r.main_type = 65535;
         r.text_length = -24;
         r.force_length = true;
       },
       false},
      {"blanked text length -1",
       [](RawItem& r) {
         r.main_type = 65535;
         r.text_length = -1;
         r.force_length = true;
       },
       false},
      {"blanked negative list",
       [](RawItem& r) {
         r.main_type = 65535;
         r.dest_count = -20;
         r.force_count = true;
         r.text.clear();
       },
       false},
  };
  for (const Case& c : cases) {
    RawItem r = Base();
    c.change(r);
    const std::string header = r.Header();
    ItemHeader h =
        ItemHeader::Decode(reinterpret_cast<const uint8_t*>(header.data()));
    const int64_t position = 101;
    const int64_t size = 24 + 2 * int64_t{h.dest_count} + h.text_length;
    const int64_t length = position - 1 + size + c.extra_bytes;
    EXPECT_EQ(CheckHeader(h, position, length).valid, c.valid) << c.name;
  }
}

TEST(CheckHeaderTest, FoldsABlankedItemsListIntoItsText) {
  RawItem r;
  r.main_type = 65535;
  r.dests = {1, 2, 3};
  r.text = std::string(10, 'x');
  const std::string header = r.Header();
  ItemHeader h =
      ItemHeader::Decode(reinterpret_cast<const uint8_t*>(header.data()));
  const HeaderCheck check = CheckHeader(h, 1, 40);
  EXPECT_TRUE(check.valid);
  EXPECT_TRUE(check.folded);
  EXPECT_EQ(h.dest_count, 0);
  EXPECT_EQ(h.text_length, 16);
}

// Validate writes the fold back in place and widens the header.
TEST(ValidateTest, WritesAFoldedBlankedItemBack) {
  test::TestApp t;
  RawItem r;
  r.main_type = 65535;
  r.from_user = 65535;
  r.dests = {1, 2, 3};
  r.text = std::string(10, 'x');
  const std::string bytes = r.Bytes();
  t.dir.Write("P.NET", bytes);
  const int16_t fn = FOpen(t.app, "B", t.dir.File("P.NET"), 0, true);
  ASSERT_NE(fn, 0);
  std::copy(bytes.begin(), bytes.begin() + 24, t.app.item.header_bytes.begin());
  EXPECT_TRUE(Validate(t.app, fn, 1));
  FClose(t.app, fn);
  EXPECT_EQ(t.app.item.dest_count, 0);
  EXPECT_EQ(t.app.item.text_length, 16);
  EXPECT_EQ(t.app.item.from_user, 65535u);
  EXPECT_EQ(t.app.item.main_type, 65535u);
  std::string want = bytes;
  test::PutLe(want, 12, 0, 2);
  test::PutLe(want, 18, 16, 4);
  EXPECT_EQ(t.dir.Read("P.NET"), want);
}

// A fold that does not fit is not taken, and the file is left alone.
TEST(ValidateTest, LeavesTheFileAloneWhenTheFoldIsInvalid) {
  test::TestApp t;
  RawItem r;
  r.main_type = 65535;
  r.dests = {1, 2, 3};
  r.text = std::string(10, 'x');
  r.text_length = 11;
  r.force_length = true;
  const std::string bytes = r.Bytes();
  t.dir.Write("P.NET", bytes);
  const int16_t fn = FOpen(t.app, "B", t.dir.File("P.NET"), 0, true);
  ASSERT_NE(fn, 0);
  std::copy(bytes.begin(), bytes.begin() + 24, t.app.item.header_bytes.begin());
  EXPECT_FALSE(Validate(t.app, fn, 1));
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("P.NET"), bytes);
}

}  // namespace
}  // namespace vx2
