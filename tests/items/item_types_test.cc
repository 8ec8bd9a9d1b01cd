/*
 * Checks three things: the label ItemName gives an item and the changes it makes to the current
 * item record, the conditions under which IsQORNetUp accepts an item, and the names QORname gives
 * to record kinds. The packet tests build fixture items, load them as one packet and then ask by
 * item number, so loading has to come first. Both packet functions leave what they read in
 * t.app.item, and several tests inspect that record right after a call, before the next call
 * changes it. In the table-driven packet tests the table index plus one is the item number, so
 * items must be added in table order. QORname depends on its two arguments alone and is tested
 * without a packet.
 */
#include "items/item_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/fixture_packet.h"
#include "items/item_access.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using fixture::Item;
using test::PacketItem;

// The feedback test uses nodes 0, 3 and 5 in its items, so a 7 found in the record there can only
// come from the host number and not from the packet.
constexpr uint16_t kHost = 7;

// The subtype name stored at the start of the text of sub-board requests:
// three letters, a zero byte and four other bytes.
const std::string kStoredSubtype = std::string("ABC") + '\0' + "WXYZ";

// One item and the label expected for it. The main and minor type are used twice, stored in the
// item and passed to ItemName, while method, sending node and text reach ItemName through the
// packet alone.
struct Row {
  uint16_t main;
  uint16_t minor;
  uint16_t method;
  uint16_t from_node;
  // Matters for the by-name posts and the sub-board requests, whose subtype can come from the
  // text; the other rows leave it empty.
  std::string text;
  std::string label;
};

// Rows may be added anywhere, since the test derives the item number from the row's index. Where a
// type works by ranges, the rows stand on both sides of a limit: for main type 11, minor types
// 255, 256 and 257, then 511, 512 and 513, then 767 and 768.
std::vector<Row> LabelTable() {
  const std::string u_minor = "[Unrecognized Minor Type]";
  // The group number in a label is the low byte of the minor type: 258 is 256 + 2 and gives GC2,
  // 600 is 512 + 88 and gives Group 88. A low byte of zero is a full list at 0 but unrecognized at
  // 256, 512 and 768. For main type 15 the minor type is looked at before the method: method 7 is
  // unrecognized with minor type 0, yet minor type 99 gives LinkUp with the same method. For main
  // types 16 to 19 a minor type other than 0 wins over the name in the text; main type 26 takes
  // the name even with minor type 7.
  return {
      // Main type 1: the updated files.
      {1, 0, 1, 1, "", "Update [Mail To All Sysops]"},
      {1, 1, 1, 1, "", "Update [BBSLIST.NET]"},
      {1, 2, 1, 1, "", "Update [CONNECT.NET]"},
      {1, 3, 1, 1, "", "Update [SUBS.LST]"},
      {1, 4, 1, 1, "", "Update [BRIQNEWS.NET]"},
      {1, 5, 1, 1, "", "Update [FBACKHDR.NET]"},
      {1, 6, 1, 1, "", "Update [Extra BRIQNEWS.NET Text]"},
      {1, 7, 1, 1, "", "Update [CATEG.NET]"},
      {1, 8, 1, 1, "", "Update [NETWORKS.LST]"},
      {1, 9, 1, 1, "", "Update [File From NC]"},
      {1, 10, 1, 1, "", "Update [Unrecognized Minor Type]"},
      // Main types 2 and 7: the e-mail suffixes.
      {2, 0, 0, 5, "", "Email"},
      {2, 0, 0, 0, "", "Email [Net FeedBack]"},
      {2, 1, 0, 5, "", "Email [From NetPurge]"},
      {2, 2, 0, 5, "", "Email [From AutoSend]"},
      {2, 3, 0, 5, "", "Email [From Dead-Fix]"},
      {2, 10, 0, 5, "", "Email [From NetEdit]"},
      {2, 4, 0, 5, "", "Email " + u_minor},
      {7, 0, 0, 5, "", "Email By Name"},
      {7, 0, 0, 0, "", "Email By Name [Net FeedBack]"},
      {7, 1, 0, 5, "", "Email By Name [From NetPurge]"},
      {7, 2, 0, 5, "", "Email By Name [From AutoSend]"},
      {7, 3, 0, 5, "", "Email By Name [From Dead-Fix]"},
      {7, 10, 0, 5, "", "Email By Name [From NetEdit]"},
      {7, 65535, 0, 5, "", "Email By Name " + u_minor},
      // Posts: the subtype is the minor type.
      {3, 1234, 0, 5, "", "Post [SubType 1234]"},
      {5, 12, 0, 5, "", "Pre-Post [SubType 12]"},
      {26, 7, 0, 5, kStoredSubtype, "Post By Name [SubType ABC]"},
      {4, 0, 0, 5, "", "File Transfer"},
      {6, 0, 0, 5, "", "External [Old]"},
      // Main type 8: the edit kinds.
      {8, 0, 0, 5, "", "NetEdit [Partial BBSLIST Update]"},
      {8, 1, 0, 5, "", "NetEdit [BBSLIST Change Request]"},
      {8, 2, 0, 5, "", "NetEdit [Partial CONNECT Update]"},
      {8, 3, 0, 5, "", "NetEdit [CONNECT Change Request]"},
      {8, 4, 0, 5, "", "NetEdit [Registration Record Update]"},
      {8, 5, 0, 5, "", "NetEdit [Install Notice To Author]"},
      {8, 6, 0, 5, "", "NetEdit [Request For Registration Record]"},
      {8, 7, 0, 5, "", "NetEdit [Registration Record To Author]"},
      {8, 8, 0, 5, "", "NetEdit [Analysis Request]"},
      {8, 9, 0, 5, "", "NetEdit [Analysis Response]"},
      {8, 10, 0, 5, "", "NetEdit [Auto-FeedBack]"},
      {8, 11, 0, 5, "", "NetEdit [Error Report]"},
      {8, 12, 0, 5, "", "NetEdit [Request For Ver./Install Info]"},
      {8, 13, 0, 5, "", "NetEdit [ALIASES.NET REQUEST]"},
      {8, 14, 0, 5, "", "NetEdit [Aliases Request (NETWORKS.DAT)]"},
      {8, 15, 0, 5, "", "NetEdit [Aliases Response]"},
      {8, 16, 0, 5, "", "NetEdit " + u_minor},
      {8, 99, 0, 5, "", "NetEdit " + u_minor},
      {8, 411, 0, 5, "", "BBS_DIR Item"},
      // Main type 9.
      {9, 0, 0, 5, "", "SUBS.LST"},
      {9, 7, 0, 5, "", "SUBS.7"},
      // Main type 10.
      {10, 0, 0, 5, "", "Linker [SSM]"},
      {10, 512, 0, 5, "", "Linker [Packet Transfer]"},
      {10, 513, 0, 5, "", "Linker [Registration Ping]"},
      {10, 514, 0, 5, "", "Linker [Registration Pong]"},
      {10, 7, 0, 5, "", "Linker"},
      // Main types 11 and 12 and the group suffix.
      {11, 0, 1, 5, "", "BBSLIST.0 [Full NC -> Net]"},
      {11, 5, 1, 5, "", "BBSLIST.5 [Full (Group 5)NC -> Net]"},
      {11, 255, 1, 5, "", "BBSLIST.255 [Full (Group 255)NC -> Net]"},
      {11, 256, 1, 5, "", "BBSLIST.256 " + u_minor},
      {11, 257, 1, 5, "", "BBSLIST.257 [Partial GC1 -> NC]"},
      {11, 259, 1, 5, "", "BBSLIST.259 [Partial GC3 -> NC]"},
      {11, 511, 1, 5, "", "BBSLIST.511 [Partial GC255 -> NC]"},
      {11, 512, 1, 5, "", "BBSLIST.512 " + u_minor},
      {11, 513, 1, 5, "", "BBSLIST.513 [Partial (Group 1) NC -> Net]"},
      {11, 515, 1, 5, "", "BBSLIST.515 [Partial (Group 3) NC -> Net]"},
      {11, 767, 1, 5, "", "BBSLIST.767 [Partial (Group 255) NC -> Net]"},
      {11, 768, 1, 5, "", "BBSLIST.768 " + u_minor},
      {12, 0, 1, 5, "", "CONNECT.0 [Full NC -> Net]"},
      {12, 258, 1, 5, "", "CONNECT.258 [Partial GC2 -> NC]"},
      {12, 600, 1, 5, "", "CONNECT.600 [Partial (Group 88) NC -> Net]"},
      {12, 1000, 1, 5, "", "CONNECT.1000 " + u_minor},
      // Main type 14.
      {14, 0, 256, 5, "", "Group Info [Verified GC0 Mail]"},
      {14, 4, 260, 5, "", "Group Info [Group 4]"},
      {14, 260, 516, 5, "", "Group Info [Group 4]"},
      // Main type 15: the short messages.
      {15, 0, 0, 5, "", "SSM"},
      {15, 0, 2, 5, "", "NetSend Update From NC"},
      {15, 0, 511, 5, "", "TNC Update"},
      {15, 0, 512, 5, "", "Linker"},
      {15, 0, 555, 5, "", "FLINK Item"},
      {15, 0, 556, 5, "", "Add-A-FLINK"},
      {15, 0, 600, 5, "", "FDL Add/Drop"},
      {15, 0, 601, 5, "", "FTS NetFile"},
      {15, 0, 602, 5, "", "FTS NetFile Request"},
      {15, 0, 3, 5, "", "FDL NetPing"},
      {15, 0, 603, 5, "", "FDL NetPing"},
      {15, 0, 7, 5, "", "SSM [Unrecognized Method]"},
      {15, 99, 7, 5, "", "SSM [LinkUp]"},
      {15, 1, 0, 5, "", "SSM " + u_minor},
      // Sub-board requests: the subtype from the minor type or the text.
      {16, 0, 0, 5, kStoredSubtype, "Sub Add Request [SubType ABC]"},
      {16, 7, 0, 5, kStoredSubtype, "Sub Add Request [SubType 7]"},
      {17, 0, 0, 5, kStoredSubtype, "Sub Drop Request [SubType ABC]"},
      {18, 0, 0, 5, kStoredSubtype, "Sub Add Response [SubType ABC]"},
      {19, 42, 0, 5, kStoredSubtype, "Sub Drop Response [SubType 42]"},
      // Main type 20.
      {20, 0, 0, 5, "", "Subs Info Ping"},
      {20, 1, 0, 5, "", "Subs Info Pong"},
      {20, 2, 0, 5, "", "Subs Info " + u_minor},
      // Main type 27: the external kinds, without a QOR NetUp record.
      {27, 169, 0, 5, "", "New External [QOR NetUp (Fennmark)]"},
      {27, 398, 0, 5, "", "New External [Wexley NetFile]"},
      {27, 500, 0, 5, "", "New External [AutoSend Registration Ping]"},
      {27, 501, 0, 5, "", "New External [AutoSend Registration Pong]"},
      {27, 905, 0, 5, "", "New External [QOR NetUp (Quillway)]"},
      {27, 976, 0, 5, "", "New External [QOR NetUp (Dorrimesh)]"},
      {27, 2121, 0, 5, "", "New External [Vostpost]"},
      {27, 12345, 0, 5, "", "New External " + u_minor},
      {28, 0, 0, 5, "", "Networked Game"},
      {65535, 0, 0, 5, "", "<<< Deleted >>>"},
      // Every other main type.
      {0, 0, 0, 5, "", "Unrecognized Main Type"},
      {13, 0, 0, 5, "", "Unrecognized Main Type"},
      {21, 0, 0, 5, "", "Unrecognized Main Type"},
      {25, 0, 0, 5, "", "Unrecognized Main Type"},
      {29, 0, 0, 5, "", "Unrecognized Main Type"},
      {64, 0, 0, 5, "", "Unrecognized Main Type"},
      {65534, 0, 0, 5, "", "Unrecognized Main Type"},
  };
}

// Fields not set here, such as the receiving node and the users, keep the fixture's defaults. The
// expected label is not part of the item.
Item ItemOf(const Row& r) {
  Item i;
  i.main_type = r.main;
  i.minor_type = r.minor;
  i.method = r.method;
  i.from_node = r.from_node;
  i.text = r.text;
  return i;
}

// GoogleTest builds a new fixture object for each test, so no packet, open file or current item
// carries over from one test to the next.
struct ItemTypesTest : ::testing::Test {
  test::TestApp t;
};

// The rows share one packet, so this also shows that a label does not depend on the item read just
// before it.
TEST_F(ItemTypesTest, EveryTypeHasItsLabel) {
  const std::vector<Row> rows = LabelTable();
  std::vector<PacketItem> items;
  for (const Row& r : rows) items.push_back({ItemOf(r)});
  test::LoadFixturePacket(t, items, kHost);
  for (size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    // Two rows can share this trace: 2/0 with method 0 stands in the table once from node 5 and
    // once from node 0. The expected label in the failure message tells them apart.
    SCOPED_TRACE(std::to_string(r.main) + "/" + std::to_string(r.minor) +
                 " method " + std::to_string(r.method));
    // Items count from 1 and rows from 0, so row 0 is item 1.
    EXPECT_EQ(ItemName(t.app, static_cast<int32_t>(k + 1), r.main, r.minor),
              r.label);
  }
}

// The arguments choose the wording and the stored item supplies the subtype. The item is stored as
// 3/55 and asked for as 26/0, so the label has the words of main type 26 with the 55 of the stored
// minor type.
TEST_F(ItemTypesTest, TheLabelFollowsTheTypesPassed) {
  Item post;
  post.main_type = 3;
  post.minor_type = 55;
  test::LoadFixturePacket(t, {{post}}, kHost);
  // The subtype is the item's own; the types are the caller's.
  EXPECT_EQ(ItemName(t.app, 1, 26, 0), "Post By Name [SubType 55]");
  // A label without a subtype shows nothing of the stored item.
  EXPECT_EQ(ItemName(t.app, 1, 4, 0), "File Transfer");
}

// The label stands in for an error return: a caller gets a text to show whether or not the item
// could be read.
TEST_F(ItemTypesTest, AnItemThatCannotBeReadHasTheUnreadableLabel) {
  Item plain;
  test::LoadFixturePacket(t, {{plain}, {plain}}, kHost);
  // ItemName refuses item 0, unlike IsQORNetUp, which takes it as item 1. Keep the two apart when
  // changing how either one reads its item.
  EXPECT_EQ(ItemName(t.app, 0, 2, 0), "(Unable to read item)");
  // The packet holds two items, so 3 is the first number past the end.
  EXPECT_EQ(ItemName(t.app, 3, 2, 0), "(Unable to read item)");
  EXPECT_EQ(ItemName(t.app, -1, 2, 0), "(Unable to read item)");
  // A refused number must not spoil later reads. This call is also the counterpart of the one
  // after the close: same item, same types, different answer.
  EXPECT_EQ(ItemName(t.app, 2, 2, 0), "Email");
  // With the packet closed, an item number that was readable a moment ago must give the unreadable
  // label and not the earlier answer.
  FClose(t.app, t.app.pkt.packet_fn);
  EXPECT_EQ(ItemName(t.app, 2, 2, 0), "(Unable to read item)");
}

// Asking for the label of net feedback also rewrites the current item, so code that reads
// t.app.item after ItemName sees the changed sender and receiver. The packet on disk is not what
// is checked here.
TEST_F(ItemTypesTest, NetFeedbackBecomesTheHostsOwnMail) {
  Item feedback;
  feedback.from_node = 0;
  feedback.from_user = 65535;
  feedback.to_node = 3;
  feedback.to_user = 9;
  // Differs from the feedback item in the sending node alone. Both have user 65535, so a rewrite
  // that looked at the user and not at node 0 would fail on this item.
  Item from_five = feedback;
  from_five.from_node = 5;
  test::LoadFixturePacket(t, {{feedback}, {from_five}}, kHost);
  // An ASSERT, because the record checks that follow mean nothing unless this call read the item
  // and took it for feedback.
  ASSERT_EQ(ItemName(t.app, 1, 2, 0), "Email [Net FeedBack]");
  EXPECT_EQ(t.app.item.from_node, kHost);
  EXPECT_EQ(t.app.item.to_node, kHost);
  // The sending user 65535 becomes 0, while the receiving user keeps the stored 9: three fields
  // change and this one does not.
  EXPECT_EQ(t.app.item.from_user, 0u);
  EXPECT_EQ(t.app.item.to_user, 9u);

  // Reading item 2 replaces the record, so nothing of the rewrite of item 1 may remain: node 5,
  // node 3 and user 65535 are the stored values.
  ASSERT_EQ(ItemName(t.app, 2, 2, 0), "Email");
  EXPECT_EQ(t.app.item.from_node, 5u);
  EXPECT_EQ(t.app.item.to_node, 3u);
  EXPECT_EQ(t.app.item.from_user, 65535u);
}

// A main type 27 item of an unknown minor type whose text starts with a
// QOR NetUp record.
Item QorItem(const fixture::QorRecord& record, uint16_t minor = 12345) {
  // The default minor type 12345 has no label of its own, so whether the label says QOR NetUp or
  // unrecognized depends on the record in the text alone.
  Item i;
  i.main_type = 27;
  i.minor_type = minor;
  const fixture::Bytes bytes = record.Encode();
  // The record has to be the first thing in the text. The words after it show that a text longer
  // than the record is accepted.
  i.text = fixture::ToString(bytes) + "rest of the text";
  return i;
}

// Follows the flag through four calls on one record: set, cleared by a damaged record, set again,
// cleared by an ordinary item. The order matters, since each clearing is tested right after the
// flag was set.
TEST_F(ItemTypesTest, AValidQorRecordMakesAQorNetUpItem) {
  fixture::QorRecord valid;  // kind 1, kind number 0, a matching check code
  Item damaged = QorItem(valid);
  // Flipping one bit is sure to change the byte, whatever value the check code has.
  damaged.text[6] ^= 0x01;  // one byte of the check code
  Item after_list = QorItem(valid);
  // The list is stored between header and text, so a reader that looked for the record right after
  // the header would find destination nodes there.
  after_list.To({3, 4});
  Item plain;
  test::LoadFixturePacket(
      t, {{QorItem(valid)}, {damaged}, {after_list}, {plain}}, kHost);

  EXPECT_EQ(ItemName(t.app, 1, 27, 12345),
            "New External [QOR NetUp (Unknown Net!)]");
  EXPECT_TRUE(t.app.item.qor_netup);
  // Kind and number come from the record in the text, not from the item's own types, which are 27
  // and 12345 here.
  EXPECT_EQ(t.app.item.qor_kind, 1);
  EXPECT_EQ(t.app.item.qor_number, 0);

  EXPECT_EQ(ItemName(t.app, 2, 27, 12345),
            "New External [Unrecognized Minor Type]");
  // The first call left the flag set, so it must be cleared and not merely left alone when a
  // record is refused.
  EXPECT_FALSE(t.app.item.qor_netup);

  // The record follows the destination list.
  EXPECT_EQ(ItemName(t.app, 3, 27, 12345),
            "New External [QOR NetUp (Unknown Net!)]");

  // Every label clears the flag.
  ASSERT_TRUE(t.app.item.qor_netup);
  EXPECT_EQ(ItemName(t.app, 4, 2, 0), "Email");
  EXPECT_FALSE(t.app.item.qor_netup);
}

// Starts from a record that passes and varies the parts one at a time, so a wrong answer points to
// a single condition.
TEST_F(ItemTypesTest, IsQORNetUpChecksEveryCondition) {
  struct Case {
    std::string what;
    fixture::QorRecord record;
    uint16_t method = 0;
    uint16_t from_node = 5;
    uint16_t to_node = 2;
    size_t text_bytes = 0;  // 0: the whole text
    bool netup;
  };
  // Sets kind and number and leaves the other fields at the fixture's defaults, which make a valid
  // record. A refusal of such a record therefore comes from its kind, its number or the item
  // around it.
  const auto rec = [](uint16_t kind, uint8_t number) {
    fixture::QorRecord r;
    r.kind = kind;
    r.kind_number = number;
    return r;
  };
  fixture::QorRecord wrong_value = rec(1, 0);
  wrong_value.check_value = 12345;
  fixture::QorRecord not_base36 = rec(1, 0);
  not_base36.code = "00VX2-ET";  // its value is 0: the check value is 0
  fixture::QorRecord not_base36_nonzero = not_base36;
  not_base36_nonzero.check_value = 1;
  // The check value is computed from the upper-case code while the record holds the lower-case
  // one, so this passes only if letter case is ignored when the code's value is taken.
  fixture::QorRecord lower_case = rec(1, 0);
  lower_case.code = "00vx2net";
  lower_case.check_value = fixture::Base36Value("00VX2NET");
  fixture::QorRecord other_mask = rec(1, 0);
  other_mask.mask = 0xFF;
  // Values after the record are method, sending node, receiving node, text length and the expected
  // answer. Kinds 10 and 11 mirror each other: 10 must come from node 1 and 11 must go to node 1.
  // The refused kind 11 case is sent from node 1 to node 2, so the wrong end does not count. Kind
  // 10 takes numbers 1 to 10, tested at 0, 1, 10's neighbour 11 and in between.
  const std::vector<Case> cases = {
      {"kind 1", rec(1, 0), 0, 5, 2, 0, true},
      {"kind 1 with a kind number", rec(1, 1), 0, 5, 2, 0, false},
      {"kind 3, 6, 7, 8, 9", rec(9, 0), 0, 5, 2, 0, true},
      {"kind 6 with a kind number", rec(6, 2), 0, 5, 2, 0, false},
      {"kind 3 with a kind number", rec(3, 1), 0, 5, 2, 0, false},
      {"kind 4 takes any number", rec(4, 7), 0, 5, 2, 0, true},
      {"kinds 2, 4, 5 take any number", rec(2, 200), 0, 5, 2, 0, true},
      {"kind 5", rec(5, 0), 0, 5, 2, 0, true},
      {"kind 0", rec(0, 0), 0, 5, 2, 0, false},
      {"kind 12", rec(12, 0), 0, 5, 2, 0, false},
      {"kind 10 from node 1", rec(10, 3), 0, 1, 2, 0, true},
      {"kind 10 from another node", rec(10, 3), 0, 5, 2, 0, false},
      {"kind 10 number 0", rec(10, 0), 0, 1, 2, 0, false},
      {"kind 10 number 11", rec(10, 11), 0, 1, 2, 0, false},
      {"kind 10 number 1", rec(10, 1), 0, 1, 2, 0, true},
      {"kind 11 to node 1", rec(11, 10), 0, 5, 1, 0, true},
      {"kind 11 to another node", rec(11, 10), 0, 1, 2, 0, false},
      {"method not 0", rec(1, 0), 1, 5, 2, 0, false},
      {"text of 19 bytes", rec(1, 0), 0, 5, 2, 19, false},
      {"text of exactly 20 bytes", rec(1, 0), 0, 5, 2, 20, true},
      {"wrong check value", wrong_value, 0, 5, 2, 0, false},
      {"not base 36, value 0", not_base36, 0, 5, 2, 0, true},
      {"not base 36, value 1", not_base36_nonzero, 0, 5, 2, 0, false},
      {"lower-case code", lower_case, 0, 5, 2, 0, true},
      {"another mask", other_mask, 0, 5, 2, 0, true},
  };
  std::vector<PacketItem> items;
  for (const Case& c : cases) {
    Item i = QorItem(c.record);
    i.method = c.method;
    i.from_node = c.from_node;
    i.to_node = c.to_node;
    // The check for 0 is needed because resize(0) would empty the text. A length of 20 still
    // passes and 19 does not, so 20 bytes is the least a record needs.
    if (c.text_bytes > 0) i.text.resize(c.text_bytes);
    items.push_back({i});
  }
  // Carries a record that passes in an item of main type 27, so the main type is what refuses it.
  // It is added after the cases, so its number is the item count and the case numbering stays as
  // it was.
  Item not_27 = QorItem(rec(1, 0));
  not_27.main_type = 28;
  items.push_back({not_27});
  test::LoadFixturePacket(t, items, kHost);
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(IsQORNetUp(t.app, static_cast<int32_t>(k + 1)), cases[k].netup)
        << cases[k].what;
  }
  EXPECT_FALSE(IsQORNetUp(t.app, static_cast<int32_t>(items.size())));
  // Item 0 is item 1; the item's header and index stay in the record.
  EXPECT_TRUE(IsQORNetUp(t.app, 0));
  EXPECT_EQ(t.app.item.header.main_type, 27);
  // Positions count from 1, so the first item of a packet stands at 1 and its file offset is one
  // less.
  EXPECT_EQ(t.app.item.index.position, 1);
}

// A plain TEST without the fixture, as no packet is read. Kind 5 shows the rule for numbered
// files: number 0 gives SUBS.LST and 3 gives SUBS.3.
TEST(QORnameTest, NamesEveryRecordKind) {
  struct Case {
    uint32_t kind;
    uint16_t number;
    const char* name;
  } cases[] = {
      {1, 0, "BBSLIST.NET"},
      {2, 7, "BBSLIST.7"},
      {3, 0, "CONNECT.NET"},
      {4, 12, "CONNECT.12"},
      {5, 0, "SUBS.LST"},
      {5, 3, "SUBS.3"},
      {6, 0, "FBACKHDR.NET"},
      {7, 0, "NETNEWS.MSG"},
      {8, 0, "CATEG.NET"},
      {9, 0, "Mail To All Sysops"},
      {10, 1, "Ping [Loop Test]"},
      {10, 2, "Ping [Processor Version]"},
      {10, 3, "Ping [Contacts]"},
      {10, 4, "Ping [Networks]"},
      {10, 5, "Ping [Pending]"},
      {10, 6, "Ping [Callout]"},
      {10, 7, "Ping [Time Stamps]"},
      {10, 8, "Ping [Control Number]"},
      {10, 9, "Ping [DEAD.NET]"},
      {10, 10, "Ping [BBSDATA.NET]"},
      {10, 0, "Ping [Unrecognized Type]"},
      {11, 1, "Pong [Loop Test]"},
      {11, 10, "Pong [BBSDATA.NET]"},
      {11, 11, "Pong [Unrecognized Type]"},
      {0, 0, ""},
      {12, 1, ""},
  };
  // Kinds 0 and 12 lie just outside the named range of 1 to 11 and give an empty name, whereas a
  // bad number within kinds 10 and 11 still gives a name that says so.
  for (const Case& c : cases) {
    EXPECT_EQ(QORname(c.kind, c.number), c.name) << c.kind << "." << c.number;
  }
}

}  // namespace
}  // namespace vx2
