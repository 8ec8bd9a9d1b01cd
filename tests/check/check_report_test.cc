// The check of the fixture BBS: the readable report and the JSON against
// the expected ones, a tree left byte for byte as it was, a packet another
// process holds, and the same report whatever the number of workers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/check_bbs.h"
#include "check/check_helpers.h"
#include "check/report_json.h"
#include "check/report_text.h"
#include "check/run_check.h"
#include "check/shown_text.h"
#include "fixtures/damage_shapes.h"
#include "fixtures/fixtures.h"
#include "support/lock_holder.h"
#include "support/test_app.h"
#include "support/test_platform.h"

namespace vx2::check {
namespace {

using test::CheckBbs;
using test::Expected;
using test::Replaced;

class CheckReportTest : public ::testing::Test {
 protected:
  // On the test's clock (one worker), or on the system's with `jobs`
  // workers.
  CheckReport Run(const std::vector<std::string>& paths, int jobs = 0) {
    RunOptions options;
    options.jobs = jobs;
    options.clock = jobs == 0 ? &clock : nullptr;
    return RunCheck(paths, options);
  }
  // The report as it reads wherever the BBS lies.
  std::string Text(const CheckReport& r, bool verbose = false) {
    return Replaced(TextReport(r, verbose), dir.path(), "BBS");
  }
  std::string Json(const CheckReport& r) {
    return Replaced(JsonReport(r), dir.path(), "BBS");
  }
  const PacketReport& Packet(const CheckReport& r, const std::string& file) {
    for (const PathReport& path : r.paths) {
      for (const PacketReport& p : path.packets) {
        if (p.file == file) return p;
      }
    }
    ADD_FAILURE() << file << " not in the report";
    static const PacketReport none;
    return none;
  }

  test::TempDir dir;
  CheckBbs bbs{dir.path()};
  test::TestClock clock;
};

TEST_F(CheckReportTest, TheReportsOfTheFixtureBbsAreTheExpectedOnes) {
  const CheckReport r = Run({dir.path()});
  const std::string text = Text(r);
  EXPECT_EQ(text, Expected("bbs.txt", text));
  const std::string verbose = Text(r, true);
  EXPECT_EQ(verbose, Expected("bbs_verbose.txt", verbose));
  const std::string json = Json(r);
  EXPECT_EQ(json, Expected("bbs.json", json));
  // Unreadable packets are there: something could not be read.
  EXPECT_EQ(ExitStatus(r), 2);
}

TEST_F(CheckReportTest, WhatTheRecoveryDoesWithEachKindOfDamage) {
  const CheckReport r = Run({dir.path()});
  struct Case {
    const char* file;
    Result result;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"P1.NET", Result::kClean, {}},
      {"CHECK.NET", Result::kRepairable, {Action::kSkip}},
      {"P2.NET", Result::kRepairable, {Action::kBlank}},
      {"S17.HLD",
       Result::kRepairable,
       {Action::kBlankPrevious, Action::kBlank}},
      {"TEMP1.NET", Result::kRepairable, {Action::kTruncate}},
      {"TEMP2.NET", Result::kRepairable, {Action::kTruncate}},
      {"S2.NET", Result::kRepairable, {Action::kNormalize}},
      {"UNWANTED.NET", Result::kUnreadable, {}},
      {"P3.123", Result::kUnreadable, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PacketReport& p = Packet(r, c.file);
    EXPECT_EQ(p.result, c.result);
    std::vector<Action> actions;
    for (const Stretch& s : p.damage) actions.push_back(s.action);
    EXPECT_EQ(actions, c.actions);
  }
  // Offsets and lengths as the fixture wrote the junk: 5 bytes after the
  // first item (which takes them in and is lost), 30 after the second.
  const PacketReport& s17 = Packet(r, "S17.HLD");
  ASSERT_EQ(s17.damage.size(), 2u);
  const auto& bytes = bbs.packets.at("NET1/S17.HLD");
  const int64_t item1 = fixture::Get32(bytes, 18) + 24;  // no list
  EXPECT_EQ(s17.damage[0].offset, item1);
  EXPECT_EQ(s17.damage[0].length, 5);
  ASSERT_TRUE(s17.damage[0].lost.has_value());
  EXPECT_EQ(s17.damage[0].lost->size, item1);
  EXPECT_EQ(s17.damage[0].lost->main_type, 2u);
  EXPECT_EQ(s17.damage[0].item, 1);
  EXPECT_EQ(s17.damage[1].length, 30);
  EXPECT_EQ(s17.damage[1].item, 3);
  EXPECT_EQ(s17.items, 4);
  // The short tail: the blanked header that ends the packet is whole, so
  // the file would grow by what the tail lacks of 24 bytes.
  const PacketReport& temp2 = Packet(r, "TEMP2.NET");
  ASSERT_EQ(temp2.damage.size(), 1u);
  EXPECT_EQ(temp2.damage[0].length, 10);
  EXPECT_EQ(temp2.damage[0].grows_by, 14);
  // Junk at the start: the viewer asks before it loads such a packet.
  EXPECT_TRUE(Packet(r, "CHECK.NET").first_item_invalid);
  EXPECT_TRUE(Packet(r, "P2.NET").first_item_invalid);
  EXPECT_FALSE(s17.first_item_invalid);
  EXPECT_EQ(Packet(r, "UNWANTED.NET").why, Unreadable::kCompressed);
  EXPECT_EQ(Packet(r, "P3.123").why, Unreadable::kTooSmall);
}

// The readable report names the items that a repair gives up: an item
// taken in by short junk after it, a header that claims the items after
// it, the first item when the bytes before it cannot stay.
TEST_F(CheckReportTest, TheReportNamesTheItemsARepairGivesUp) {
  const std::vector<fixture::DamageShape> shapes = fixture::DamageShapes();
  const auto shape = [&](const std::string& starts) -> const fixture::Packet& {
    for (const fixture::DamageShape& s : shapes) {
      if (s.name.rfind(starts, 0) == 0) return s.packet;
    }
    ADD_FAILURE() << starts;
    return shapes.front().packet;
  };
  const fixture::Packet& claims = shape("a false header");
  const fixture::Packet& short_junk = shape("3 junk bytes");
  const fixture::Packet first = fixture::FirstItemReadOtherwise();
  test::TempDir packets;
  fixture::WriteFile(packets.File("P1.NET"), claims.bytes());
  fixture::WriteFile(packets.File("P2.NET"), short_junk.bytes());
  fixture::WriteFile(packets.File("P3.NET"), first.bytes());
  const std::string text = TextReport(Run({packets.path()}), false);
  const auto at = [](const fixture::Packet& p, size_t i) {
    return p.positions()[i];
  };
  const auto size = [&](const fixture::Packet& p, size_t i) {
    return at(p, i + 1) - at(p, i);
  };
  // The false header lies between items 5 and 6 of the fixture.
  const int64_t header = at(claims, 5) - 24;
  const std::string wanted[] = {
      "offset " + Grouped(header - 1) + ", 24 bytes: item 6 (2/0, " +
          Grouped(24 + size(claims, 5) + size(claims, 6) + 10) +
          " bytes) claims items valid on their own that run past its end; "
          "it is blanked up to the first of them, which stay: it is lost",
      "offset " + Grouped(at(short_junk, 9) - 4) +
          ", 3 bytes: too few for an item; item 9 (2/0, " +
          Grouped(size(short_junk, 8) - 3) +
          " bytes) is blanked to take them in: it is lost",
      "offset 0, " + Grouped(at(first, 1) - 1) +
          " bytes: the bytes before the first item and item 1 (2/0, " +
          Grouped(at(first, 1) - at(first, 0)) +
          " bytes) become blanked item 1, since the repaired packet would "
          "otherwise be read another way: it is lost",
  };
  for (const std::string& line : wanted) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  // The census counts the first item as the blanked item it became: the
  // second and third items are mail, the first and the junk after the
  // second are blanked.
  const CheckReport again = Run({packets.path()});
  const PacketReport& p3 = Packet(again, "P3.NET");
  std::vector<std::pair<uint32_t, int64_t>> types;
  for (const TypeRow& t : p3.types) types.emplace_back(t.main_type, t.count);
  EXPECT_EQ(types,
            (std::vector<std::pair<uint32_t, int64_t>>{{2, 2}, {65535, 2}}));
}

// The bytes before the first item stay as they are, and are reported so,
// unless a blanked item from position 1 takes them in; a blanked item of
// other software is made plain filler wherever it is, the first item too.
TEST_F(CheckReportTest, WhatBecomesOfTheBytesBeforeTheFirstItem) {
  const fixture::Item a = fixture::GoodItem(1);
  const fixture::Item b = fixture::GoodItem(2);
  fixture::Item filler = fixture::BlankedItem(9, 40, 1700000000);
  filler.minor_type = 3;
  fixture::Packet stay, taken_in, normalized;
  stay.Junk(10).Add(a).Junk(30).Add(b);
  taken_in.Junk(10).Add(a).Junk(5).Add(b);
  normalized.Add(filler).Add(a);
  test::TempDir packets;
  fixture::WriteFile(packets.File("P1.NET"), stay.bytes());
  fixture::WriteFile(packets.File("P2.NET"), taken_in.bytes());
  fixture::WriteFile(packets.File("P3.NET"), normalized.bytes());
  const CheckReport r = Run({packets.path()});
  struct Case {
    const char* file;
    std::vector<Action> actions;
    bool first_item_invalid;
  };
  const Case cases[] = {
      {"P1.NET", {Action::kSkip, Action::kBlank}, true},
      {"P2.NET", {Action::kBlankPrevious}, true},
      {"P3.NET", {Action::kNormalize}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PacketReport& p = Packet(r, c.file);
    std::vector<Action> actions;
    for (const Stretch& s : p.damage) actions.push_back(s.action);
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(p.first_item_invalid, c.first_item_invalid);
  }
}

TEST_F(CheckReportTest, UnknownDestinationsAndItemsByType) {
  const CheckReport r = Run({dir.path()});
  const PacketReport& p4 = Packet(r, "P4.NET");
  EXPECT_EQ(p4.result, Result::kClean);
  EXPECT_EQ(p4.unknown.items, 1);
  EXPECT_EQ(p4.unknown.first_items, std::vector<int32_t>{2});
  ASSERT_EQ(p4.unknown.nodes.size(), 1u);
  EXPECT_EQ(p4.unknown.nodes[0].node, 4444u);
  EXPECT_EQ(p4.unknown.nodes[0].oldest_days, 3);  // 80 hours
  EXPECT_EQ(Packet(r, "P1.NET").unknown.items, 0);

  // Two subs of one type are two rows; ages in whole days.
  const PacketReport& fenn1 = Packet(r, "FENN1.OUT");
  ASSERT_EQ(fenn1.types.size(), 3u);
  EXPECT_EQ(fenn1.types[0].main_type, 16u);
  EXPECT_EQ(fenn1.types[0].subtype, "LANTERN");
  EXPECT_EQ(fenn1.types[1].subtype, "MARSH");
  EXPECT_EQ(fenn1.types[1].label, "Sub Add Request [SubType MARSH]");
  EXPECT_EQ(fenn1.types[2].main_type, 26u);
  const PacketReport& p1 = Packet(r, "P1.NET");
  ASSERT_FALSE(p1.types.empty());
  EXPECT_EQ(p1.types[0].label, "Email");
  EXPECT_EQ(p1.types[0].count, 2);
  EXPECT_EQ(p1.types[0].newest_days, 1);  // 30 hours
  EXPECT_EQ(p1.types[0].oldest_days, 2);  // 50 hours
}

TEST_F(CheckReportTest, EveryFileOfTheTreeIsByteForByteAsBefore) {
  const auto before = test::TreeSums(dir.path());
  test::TempDir scratch;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{dir.path()},
        std::vector<std::string>{"--json", "-v", dir.path()},
        std::vector<std::string>{"-j", "3", dir.path() + "/NET1",
                                 dir.path() + "/NET2/P4.NET"}}) {
    const test::ProgramRun run = test::RunCheckProgram(args, scratch.path());
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(test::TreeSums(dir.path()), before);
  }
  // Run from inside the BBS, as a sysop would, without a PATH.
  const test::ProgramRun run =
      test::RunCheckProgram({}, scratch.path(), dir.path());
  EXPECT_EQ(run.out.rfind(".: BBS main directory, 2 networks, 11 packets\n", 0),
            0u)
      << run.out;
  EXPECT_EQ(test::TreeSums(dir.path()), before);
}

TEST_F(CheckReportTest, APacketHeldExclusivelyByAnotherProcessIsBusy) {
  // Other programs lock with a record lock or with a BSD flock.
  for (const test::LockKind kind :
       {test::LockKind::kRecord, test::LockKind::kFlock}) {
    SCOPED_TRACE(kind == test::LockKind::kFlock ? "flock" : "record lock");
    test::LockHolder holder(bbs.Path("NET1/S17.HLD"), true, kind);
    ASSERT_TRUE(holder.holding());
    const CheckReport r = Run({dir.path()});
    const PacketReport& p = Packet(r, "S17.HLD");
    EXPECT_EQ(p.result, Result::kBusy);
    EXPECT_EQ(p.message, "TIMEOUT - Unable to open S17.HLD!");
    EXPECT_EQ(Packet(r, "P1.NET").result, Result::kClean);
    EXPECT_EQ(ExitStatus(r), 2);
  }
  // A shared lock (another reader) does not stop the check.
  test::LockHolder reader(bbs.Path("NET2/P4.NET"), false);
  ASSERT_TRUE(reader.holding());
  EXPECT_EQ(Packet(Run({bbs.Path("NET2/P4.NET")}), "P4.NET").result,
            Result::kClean);
}

TEST_F(CheckReportTest, TheReportIsTheSameForAnyNumberOfWorkers) {
  // The directory given second holds packets already checked: they are
  // reported once.
  const std::string one = Json(Run({dir.path(), dir.path() + "/NET2"}, 1));
  EXPECT_NE(one.find("\"packets\": []"), std::string::npos);
  for (int jobs : {2, 5, 16}) {
    SCOPED_TRACE(jobs);
    EXPECT_EQ(Json(Run({dir.path(), dir.path() + "/NET2"}, jobs)), one);
  }
}

TEST_F(CheckReportTest, APathOfEachKind) {
  const CheckReport r = Run({dir.path() + "/NET2", bbs.Path("NET1/S17.HLD"),
                             dir.path() + "/nothing"});
  ASSERT_EQ(r.paths.size(), 3u);
  EXPECT_EQ(r.paths[0].kind, PathReport::Kind::kDirectory);
  ASSERT_EQ(r.paths[0].packets.size(), 2u);
  // Outside the BBS the directory's own node list still counts; the order
  // is the viewer's (shorter names first).
  EXPECT_EQ(r.paths[0].packets[0].file, "P4.NET");
  EXPECT_EQ(r.paths[0].packets[0].unknown.items, 1);
  EXPECT_EQ(r.paths[0].packets[0].network, "");
  EXPECT_EQ(r.paths[1].kind, PathReport::Kind::kPacket);
  ASSERT_EQ(r.paths[1].packets.size(), 1u);
  EXPECT_EQ(r.paths[1].packets[0].result, Result::kRepairable);
  EXPECT_EQ(r.paths[2].kind, PathReport::Kind::kMissing);
  EXPECT_EQ(ExitStatus(r), 2);
}

TEST_F(CheckReportTest, ANetworkWithoutANameIsTheBbssOwn) {
  // Its node is the system number of CONFIG.DAT, whatever NETWORKS.DAT
  // says: the recovery's blanked items carry it.
  fixture::NetworkRecord own;
  own.directory = "NET1\\";
  own.node = 99;
  fixture::WriteFile(bbs.Path("DATA/NETWORKS.DAT"),
                     fixture::NetworksDat({own}));
  const CheckReport r = Run({dir.path()});
  ASSERT_EQ(r.paths[0].networks.size(), 1u);
  EXPECT_EQ(r.paths[0].networks[0].node, test::kBriqHost);
  EXPECT_EQ(r.paths[0].networks[0].name, "");
  EXPECT_EQ(Packet(r, "S17.HLD").result, Result::kRepairable);
}

}  // namespace
}  // namespace vx2::check
