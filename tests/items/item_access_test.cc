#include "items/item_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "itemview/jump_item.h"
#include "packet/raw_packet.h"
#include "packet/scan.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::RawItem;

constexpr uint32_t kHost = 7;

class ItemAccessTest : public ::testing::Test {
 protected:
  ItemAccessTest() {
    t.app.host.temp_dir = t.dir.path() + "/";
    t.app.pkt.host_node = kHost;
    t.app.set.safety = false;
  }
  // Loads a packet of these items.
  void Load(const std::vector<RawItem>& items) {
    std::string bytes;
    for (const RawItem& r : items) bytes += r.Bytes();
    t.dir.Write("P1.NET", bytes);
    ASSERT_TRUE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
    ASSERT_EQ(t.app.pkt.item_count, static_cast<int32_t>(items.size()));
  }
  test::TestApp t;
};

RawItem Plain(const std::string& text = "hello") {
  RawItem r;
  r.text = text;
  return r;
}

TEST_F(ItemAccessTest, DecodesTheHeaderWidened) {
  RawItem r = Plain("some text");
  r.to_node = 40000;
  r.to_user = 12;
  r.from_node = 65000;
  r.from_user = 32767;
  r.main_type = 28;
  r.minor_type = 50000;
  r.stamp = 123456789;
  r.method = 9;
  Load({Plain(), r});
  ASSERT_TRUE(GetItem(t.app, 2));
  const CurrentItem& i = t.app.item;
  EXPECT_EQ(i.to_node, 40000u);
  EXPECT_EQ(i.to_user, 12u);
  EXPECT_EQ(i.from_node, 65000u);
  EXPECT_EQ(i.from_user, 32767u);
  EXPECT_EQ(i.main_type, 28u);
  EXPECT_EQ(i.minor_type, 50000u);
  EXPECT_EQ(i.method, 9u);
  EXPECT_EQ(i.stamp, 123456789);
  EXPECT_EQ(i.text_length, 9);
  EXPECT_EQ(i.dest_count, 0);
  EXPECT_EQ(i.dests, std::vector<uint16_t>{40000});
  EXPECT_EQ(i.index.position, 1 + 24 + 5);
  const std::string header = r.Header();
  EXPECT_EQ(std::string(i.header_bytes.begin(), i.header_bytes.end()), header);
}

TEST_F(ItemAccessTest, ItemZeroIsItemOneAndMakesItCurrent) {
  Load({Plain("one"), Plain("two")});
  t.app.pkt.current = 2;
  ASSERT_TRUE(GetItem(t.app, 0));
  EXPECT_EQ(t.app.item.text_length, 3);
  EXPECT_EQ(t.app.pkt.current, 1);
}

TEST_F(ItemAccessTest, Destinations) {
  RawItem to_nobody = Plain();  // to node 0, no list: the host
  to_nobody.to_node = 0;
  to_nobody.from_user = 65535;
  RawItem one_entry = Plain();
  one_entry.to_node = 0;
  one_entry.main_type = 28;
  one_entry.dests = {300};
  RawItem three = Plain();
  three.to_node = 0;
  three.main_type = 28;
  three.dests = {10, 20, 30};
  RawItem blanked = Plain();
  blanked.main_type = 65535;
  blanked.to_node = 0;
  Load({to_nobody, one_entry, three, blanked});

  ASSERT_TRUE(GetItem(t.app, 1));
  EXPECT_EQ(t.app.item.to_node, kHost);
  EXPECT_EQ(t.app.item.dests, std::vector<uint16_t>{kHost});
  ASSERT_TRUE(GetItem(t.app, 2));
  EXPECT_EQ(t.app.item.to_node, 300u);
  EXPECT_EQ(t.app.item.dests, std::vector<uint16_t>{300});
  ASSERT_TRUE(GetItem(t.app, 3));
  EXPECT_EQ(t.app.item.to_node, kHost);
  EXPECT_EQ(t.app.item.dests, (std::vector<uint16_t>{10, 20, 30}));
  ASSERT_TRUE(GetItem(t.app, 4));
  EXPECT_EQ(t.app.item.to_node, kHost);
  EXPECT_EQ(t.app.item.dests, std::vector<uint16_t>{0});
  EXPECT_EQ(t.app.item.main_type, 65535u);
}

// The single entry of a one-entry list is the to node, whatever the
// header's field holds.
TEST_F(ItemAccessTest, OneEntryListWinsOverTheToNodeField) {
  RawItem one_entry = Plain();
  one_entry.to_node = 0;
  one_entry.main_type = 28;
  one_entry.dests = {300};
  Load({one_entry});
  {
    std::fstream f(t.dir.File("P1.NET"),
                   std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f.put(99);
  }
  ASSERT_TRUE(GetItem(t.app, 1));
  EXPECT_EQ(t.app.item.to_node, 300u);
  EXPECT_EQ(t.app.item.dests, std::vector<uint16_t>{300});
}

TEST_F(ItemAccessTest, Subtypes) {
  struct Case {
    uint16_t main_type;
    uint16_t minor_type;
    std::string text;
    std::string subtype;
  };
  const std::vector<Case> cases = {
      {3, 12, "x", "12"},
      {5, 0, "x", "0"},
      {16, 0, std::string("ABC\0wxyz", 8) + "rest", "ABC"},
      {16, 7, std::string("ABC\0wxyz", 8), "7"},
      {19, 0, "LONGNAME", "LONGNAME"},
      {26, 5, std::string("XYZ  \0zz", 8), "XYZ"},
      {28, 3, "ABC", ""},
  };
  std::vector<RawItem> items;
  for (const Case& c : cases) {
    RawItem r = Plain(c.text);
    r.main_type = c.main_type;
    r.minor_type = c.minor_type;
    items.push_back(r);
  }
  Load(items);
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(GetItem(t.app, static_cast<int32_t>(i + 1)));
    EXPECT_EQ(t.app.item.subtype, cases[i].subtype)
        << "main type " << cases[i].main_type;
  }
}

// Items are read from memory once their block was read; long lists and
// later blocks must give what the file holds all the same.
TEST_F(ItemAccessTest, ManyItemsAndLongListsReadAsStored) {
  std::vector<RawItem> items;
  for (int i = 0; i < 2100; ++i) {
    RawItem r = Plain(std::string(static_cast<size_t>(i % 7), 'x'));
    r.to_node = static_cast<uint16_t>(100 + i);
    if (i % 3 == 0) {
      r.to_node = 0;
      r.main_type = 28;
      const int count = i % 2 ? 70 : 2 + i % 5;  // some too long to keep
      for (int k = 0; k < count; ++k) {
        r.dests.push_back(static_cast<uint16_t>(i + k));
      }
    }
    items.push_back(r);
  }
  RawItem last = Plain(std::string("SUB\0", 4));
  last.main_type = 16;
  items.push_back(last);  // subtype bytes run past the end of the file
  Load(items);
  for (int32_t n : {2101, 1, 1500, 1025, 1024, 4, 2100, 1000, 3, 2101}) {
    ASSERT_TRUE(GetItem(t.app, n)) << n;
    const RawItem& r = items[static_cast<size_t>(n - 1)];
    EXPECT_EQ(t.app.item.text_length, static_cast<int32_t>(r.text.size())) << n;
    if (r.dests.size() >= 2) {
      EXPECT_EQ(t.app.item.dests, r.dests) << n;
    } else {
      EXPECT_EQ(t.app.item.to_node, r.to_node) << n;
    }
    EXPECT_EQ(std::string(t.app.item.header_bytes.begin(),
                          t.app.item.header_bytes.end()),
              r.Header())
        << n;
  }
  ASSERT_TRUE(GetItem(t.app, 2101));
  EXPECT_EQ(t.app.item.subtype, "SUB");
}

// The heads are kept a block at a time, and only so many blocks: read at
// random across far more blocks than are kept, stepping on from some items
// as the browser and the walks do, every item reads as the file holds it;
// the block used longest ago is the one that goes.
TEST_F(ItemAccessTest, TheBoundedHeadCacheReadsEveryItemRight) {
  constexpr int32_t kBlock = ItemHeads::kBlockItems;
  std::vector<RawItem> items;
  for (int i = 0; i < 10 * kBlock + 17; ++i) {
    // Block 7 holds long items: their heads are read one by one.
    RawItem r = Plain(std::string(i / kBlock == 7 ? 3000 : i % 13, 'x'));
    r.to_node = static_cast<uint16_t>(100 + i);
    r.stamp = 1700000000u + static_cast<uint32_t>(i);
    if (i % 5 == 0) {
      r.to_node = 0;
      r.main_type = 28;
      const int count = i % 4 == 0 ? 70 : 2 + i % 6;  // some too long to keep
      for (int k = 0; k < count; ++k) {
        r.dests.push_back(static_cast<uint16_t>(i + k));
      }
    }
    items.push_back(r);
  }
  Load(items);
  ItemHeads& heads = t.app.pkt.heads;
  heads.max_blocks = 3;
  const int32_t count = static_cast<int32_t>(items.size());
  auto check = [&](int32_t n) {
    ASSERT_TRUE(GetItem(t.app, n)) << n;
    const RawItem& r = items[static_cast<size_t>(n - 1)];
    EXPECT_EQ(std::string(t.app.item.header_bytes.begin(),
                          t.app.item.header_bytes.end()),
              r.Header())
        << n;
    if (r.dests.size() >= 2) {
      EXPECT_EQ(t.app.item.dests, r.dests) << n;
    } else {
      EXPECT_EQ(t.app.item.to_node, r.to_node) << n;
    }
    EXPECT_LE(heads.KeptBlocks(), 3u);
  };
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    const int32_t n = 1 + static_cast<int32_t>(rng() % count);
    check(n);
    if (n < count && rng() % 2) check(n + 1);
    if (n > 1 && rng() % 4 == 0) check(n - 1);
  }
  EXPECT_EQ(heads.KeptBlocks(), 3u);
  // Walks backwards and forwards over the whole packet.
  for (int32_t n = count; n >= 1; --n) check(n);
  for (int32_t n = 1; n <= count; ++n) check(n);
  // The order of use: blocks 1 and 2 are read, block 1 used again, block 3
  // read: block 2 makes room.
  heads.max_blocks = 2;
  heads.Clear();
  for (int32_t n :
       {1, 2, kBlock + 1, kBlock + 2, 3, 2 * kBlock + 1, 2 * kBlock + 2}) {
    check(n);
  }
  EXPECT_TRUE(heads.Loaded(1));
  EXPECT_FALSE(heads.Loaded(kBlock + 1));
  EXPECT_TRUE(heads.Loaded(2 * kBlock + 1));
}

// A jump reads its item from the file and keeps no block; a step reads
// the block.
TEST_F(ItemAccessTest, OnlyAStepReadsABlock) {
  std::vector<RawItem> items(3 * ItemHeads::kBlockItems, Plain());
  Load(items);
  ItemHeads& heads = t.app.pkt.heads;
  ASSERT_TRUE(GetItem(t.app, 600));
  EXPECT_EQ(heads.KeptBlocks(), 0u);
  ASSERT_TRUE(GetItem(t.app, 599));
  EXPECT_TRUE(heads.Loaded(599));
  EXPECT_EQ(heads.KeptBlocks(), 1u);
}

// A packet cut short after its pre-scan: an item whose header or list is
// gone, if by one byte, cannot be read, whether it is jumped to or stepped
// on; the items before it still can.
TEST_F(ItemAccessTest, ItemsCutOffTheEndOfThePacketCannotBeRead) {
  RawItem listed = Plain("abc");
  listed.to_node = 0;
  listed.main_type = 28;
  listed.dests = {4, 5, 6};
  // The bytes left of an item: inside the list of item 3, or all of the
  // header of item 4 but one.
  const struct {
    int32_t item;
    int kept;
  } cuts[] = {{3, 26}, {4, 23}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.item);
    Load({Plain("one"), Plain("two"), listed, Plain("last")});
    IndexRecord r;
    ASSERT_EQ(ReadIndex(t.app, cut.item, &r), 0);
    std::filesystem::resize_file(
        t.dir.File("P1.NET"),
        static_cast<uintmax_t>(r.position - 1 + cut.kept));
    EXPECT_FALSE(GetItem(t.app, cut.item));  // a jump
    EXPECT_TRUE(GetItem(t.app, cut.item - 1));
    EXPECT_FALSE(GetItem(t.app, cut.item));  // a step
    EXPECT_TRUE(GetItem(t.app, 1));
  }
}

// A read error of the packet is never taken for its bytes: the items of a
// block that cannot be read come from the file one by one, and the item
// that cannot be read ends the program in the common report.
TEST_F(ItemAccessTest, AReadErrorOfThePacketIsNotTakenForItsBytes) {
  std::vector<RawItem> items;
  for (int i = 0; i < 300; ++i) {
    RawItem r = Plain(std::string(100, 't'));
    r.to_node = static_cast<uint16_t>(10 + i);
    items.push_back(r);
  }
  Load(items);
  IndexRecord bad;
  ASSERT_EQ(ReadIndex(t.app, 200, &bad), 0);
  t.files.ReadErrorAt("P1.NET", bad.position - 1 + 10);
  ASSERT_TRUE(GetItem(t.app, 100));
  ASSERT_TRUE(GetItem(t.app, 101));  // a step: the block of items 1..256
  EXPECT_EQ(std::string(t.app.item.header_bytes.begin(),
                        t.app.item.header_bytes.end()),
            items[100].Header());
  EXPECT_THROW(GetItem(t.app, 200), ProgramExit);
}

// A sub item with a list too long to keep (its subtype name just past the
// longest head that is kept), read by a jump.
TEST_F(ItemAccessTest, TheSubtypeAfterALongListOfAJump) {
  RawItem sub = Plain(std::string("SUBX\0more", 9));
  sub.to_node = 0;
  sub.main_type = 26;
  for (int k = 0; k < 68; ++k)
    sub.dests.push_back(static_cast<uint16_t>(k + 1));
  Load({Plain("one"), Plain("two"), sub});
  ASSERT_TRUE(GetItem(t.app, 3));
  EXPECT_EQ(t.app.item.subtype, "SUBX");
  EXPECT_EQ(t.app.item.dests.size(), 68u);
}

// A new pre-scan forgets what was read of the packet before.
TEST_F(ItemAccessTest, ReadsTheNewPacketAfterAScan) {
  Load({Plain("one"), Plain("two")});
  ASSERT_TRUE(GetItem(t.app, 2));
  Load({Plain("one"), Plain("second")});
  ASSERT_TRUE(GetItem(t.app, 2));
  EXPECT_EQ(t.app.item.text_length, 6);
}

TEST_F(ItemAccessTest, ClosedPacketReadsNothing) {
  Load({Plain()});
  FClose(t.app, t.app.pkt.packet_fn);
  t.app.item.text_length = -99;
  EXPECT_FALSE(GetItem(t.app, 1));
  EXPECT_EQ(t.app.item.text_length, -99);
}

// The pop-up: 4 rows of w = prompt + digits + 7 cells, centred.
class JumpItemTest : public ::testing::Test {
 protected:
  JumpItemTest() {
    t.FullScreen();
    t.app.pkt.item_count = 1234;
    // A screen to give back: every cell different.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        t.screen.Set(r, c,
                     Cell{static_cast<uint8_t>(r * 80 + c),
                          static_cast<uint8_t>(r + c)});
      }
    }
    before = t.screen.Cells();
  }
  test::TestApp t;
  std::vector<Cell> before;
  // Prompt " Go To Item [1-1234]: " is 22, the field 4: w = 33 at row 11,
  // column 24.
  static constexpr int kTop = 11, kLeft = 24, kWidth = 33;
};

TEST_F(JumpItemTest, DrawsThePopUpAndGivesTheScreenBack) {
  t.keys.Type("42");  // no Enter yet: the pop-up is up when keys run out
  EXPECT_THROW(JumpItem(t.app), test::KeysExhausted);
  const uint8_t frame = MakeAttr(15, 1), prompt = MakeAttr(14, 1),
                shadow = MakeAttr(15, 0);
  EXPECT_EQ(t.At(kTop, kLeft), (Cell{219, frame}));
  EXPECT_EQ(t.Text(kTop, kLeft + 1, 29), std::string(29, '\xDF'));
  EXPECT_EQ(t.At(kTop, kLeft + 30), (Cell{219, frame}));
  // The shadow's top cells are transparent.
  EXPECT_EQ(t.At(kTop, kLeft + 31), before[(kTop - 1) * 80 + kLeft + 30]);
  EXPECT_EQ(t.Text(kTop + 1, kLeft, kWidth),
            "\xDB  Go To Item [1-1234]: 42    \xDB  ");
  EXPECT_EQ(t.At(kTop + 1, kLeft + 2).attr, prompt);
  EXPECT_EQ(t.At(kTop + 1, kLeft + 29).attr, prompt);
  EXPECT_EQ(t.At(kTop + 1, kLeft + 30), (Cell{219, frame}));
  EXPECT_EQ(t.At(kTop + 1, kLeft + 31), (Cell{' ', shadow}));
  EXPECT_EQ(t.Text(kTop + 2, kLeft, kWidth),
            "\xDB" + std::string(29, '\xDC') + "\xDB  ");
  EXPECT_EQ(t.At(kTop + 2, kLeft + 29).attr, frame);
  EXPECT_EQ(t.At(kTop + 2, kLeft + 30), (Cell{219, shadow}));
  EXPECT_EQ(t.At(kTop + 3, kLeft), before[(kTop + 2) * 80 + kLeft - 1]);
  EXPECT_EQ(t.At(kTop + 3, kLeft + 2), (Cell{' ', shadow}));
  EXPECT_EQ(t.At(kTop + 3, kLeft + 32), (Cell{' ', shadow}));
  EXPECT_EQ(t.At(kTop + 3, kLeft + 33), before[(kTop + 2) * 80 + kLeft + 32]);
}

TEST_F(JumpItemTest, AnswersAndRefusals) {
  struct Case {
    std::string keys;
    int32_t result;
    size_t tones;
  };
  const std::vector<Case> cases = {
      {"42\r", 42, 0},      {"1234\r", 1234, 0},
      {"\r", 0, 0},         {"0\r7\r", 7, 1},  // 0 is no item
      {"1235\r\r", 0, 1},                      // above the item count
      {"12345\r", 1234, 1},                    // the field holds 4 digits
  };
  for (const Case& c : cases) {
    t.speaker.tones.clear();
    t.keys.Type(c.keys);
    EXPECT_EQ(JumpItem(t.app), c.result) << c.keys;
    EXPECT_EQ(t.speaker.tones.size(), c.tones) << c.keys;
    EXPECT_EQ(t.screen.Cells(), before) << c.keys;
  }
}

TEST_F(JumpItemTest, CentredOnTallScreens) {
  t.screen.Reset(50);
  t.app.scr.lines = 50;
  t.app.pkt.item_count = 7;
  // " Go To Item [1-7]: " is 19, w = 27: row 24 (23.5 up), column 27.
  t.keys.Type("3");
  EXPECT_THROW(JumpItem(t.app), test::KeysExhausted);
  EXPECT_EQ(t.At(24, 27).ch, 219);
  EXPECT_EQ(t.At(24, 26).ch, ' ');
  EXPECT_EQ(t.Text(25, 29, 19), " Go To Item [1-7]: ");
}

}  // namespace
}  // namespace vx2
