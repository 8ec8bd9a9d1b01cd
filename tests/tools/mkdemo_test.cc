// The demo BBS: complete, deterministic, its sound packets sound to the
// last byte and its damaged packets damaged exactly as intended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/host_config.h"
#include "config/settings_reader.h"
#include "config/settings_writer.h"
#include "fixtures/bytes.h"
#include "fixtures/qor_record.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"

namespace vx2::demo {
namespace {

using fixture::Bytes;
using fixture::Get16;
using fixture::Get32;
using fixture::ToBytes;

// The builder takes the time as an argument, so a fixed value makes its output repeatable, and the
// stamp checks below can measure ages from it.
constexpr int64_t kNow = 1798675200;  // a Thursday evening, local time

// The header fields read straight from the bytes, independent of the
// program's own decoder.
struct Header {
  uint16_t to_node, to_user, from_node, from_user, main_type, minor_type;
  // Signed, so stored counts from 32768 up read as negative and fail the range check in ValidAt.
  int16_t dest_count;
  uint32_t stamp;
  int32_t text_length;
  uint16_t method;
};

// The initialisers follow the order of the fields in Header, so the two must change together. The
// reads cover 24 bytes: 2-byte values, except for the 4-byte ones at offsets 14 and 18.
Header ReadHeader(const Bytes& file, size_t at) {
  return {Get16(file, at),
          Get16(file, at + 2),
          Get16(file, at + 4),
          Get16(file, at + 6),
          Get16(file, at + 8),
          Get16(file, at + 10),
          static_cast<int16_t>(Get16(file, at + 12)),
          Get32(file, at + 14),
          static_cast<int32_t>(Get32(file, at + 18)),
          Get16(file, at + 22)};
}

// An item is a 24-byte header, two bytes per destination, then the text: 3 destinations and 100
// bytes of text make 24 + 6 + 100 = 130. The sum is 64 bits wide, so a damaged length near the
// 32-bit limit does not overflow.
int64_t ItemSize(const Header& h) {
  return 24 + 2 * int64_t{h.dest_count} + h.text_length;
}

// The validity rules of an item header at a 0-based offset.
bool ValidAt(const Bytes& file, size_t at) {
  // Comes first because the header read below needs all 24 bytes.
  if (at + 24 > file.size()) return false;
  Header h = ReadHeader(file, at);
  if (h.main_type != 65535 && (h.dest_count < 0 || h.dest_count > 4096)) {
    return false;
  }
  // Counts the destination list as text. With 3 destinations and 100 bytes of text the length
  // becomes 106 and the item still takes 130 bytes, so Follow, which reads the header afresh,
  // steps by the same size.
  if (h.main_type == 65535 && h.dest_count != 0) {
    h.text_length += 2 * h.dest_count;
    h.dest_count = 0;
  }
  // An item that ends exactly at the end of the file is accepted; one byte more is not.
  if (static_cast<int64_t>(at) + ItemSize(h) >
      static_cast<int64_t>(file.size()))
    return false;
  // Main type 65535 only has to fit in the file; the address, length and method rules below do not
  // apply to it.
  if (h.main_type == 65535) return true;
  if (h.to_user > 32767) return false;
  if (h.from_user > 32767 && h.from_user != 65535) return false;
  if (h.main_type < 1 || h.main_type > 64) return false;
  // The size check above cannot catch a negative length, because that makes the item look smaller.
  if (h.text_length < 0 || h.text_length > 32767) return false;
  if (h.from_node == 0 && h.from_user != 65535) return false;
  // Without a destination list, an item needs a destination node unless its sender is user 65535.
  // The next rule forbids having both a node and a list.
  if (h.dest_count == 0 && h.from_user != 65535 && h.to_node == 0) return false;
  if (h.to_node != 0 && h.dest_count != 0) return false;
  switch (h.main_type) {
    case 1:
      return h.method == 1;
    case 2:
    // Types 2, 5, 7 and 16 to 19 share the ban on destination lists. The further length rules then
    // apply to 16 and 17 with minor type 0, and to 18 and 19.
    case 5:
    case 7:
    case 16:
    case 17:
    case 18:
    case 19:
      if (h.dest_count != 0) return false;
      if ((h.main_type == 16 || h.main_type == 17) && h.minor_type == 0 &&
          h.text_length == 0)
        return false;
      // Types 18 and 19 need at least one byte of text with a minor type above 0, otherwise three.
      if (h.main_type >= 18) return h.text_length >= (h.minor_type > 0 ? 1 : 3);
      return true;
    case 11:
    case 12:
      // Only the low byte of the minor type counts here: minor type 513 gives 1 + 256 = 257.
      return h.method == 1 || h.method == h.minor_type % 256 + 256;
    case 14:
      // Unlike types 11 and 12, the whole minor type is used, so 300 asks for method 556. The sum
      // is an int and does not wrap at 65536.
      return h.method == h.minor_type + 256;
    case 20:
      return !(h.minor_type == 1 && h.dest_count != 0);
    default:
      return true;
  }
}

// Follows valid items from a 0-based offset; returns their offsets and
// where the chain stopped.
struct Chain {
  std::vector<size_t> items;
  // Offset of the first byte that belongs to no valid item; equal to the file size when the chain
  // reaches the end.
  size_t end = 0;
};

// Does not search for the next item after a bad one, so a caller that wants to go on past junk
// must pass the offset behind it. An empty file gives an end of 0, equal to its size, which is why
// the tests also look at the number of items.
Chain Follow(const Bytes& file, size_t from) {
  Chain chain;
  size_t at = from;
  while (at < file.size() && ValidAt(file, at)) {
    chain.items.push_back(at);
    at += static_cast<size_t>(ItemSize(ReadHeader(file, at)));
  }
  chain.end = at;
  return chain;
}

class MkDemoTest : public ::testing::Test {
 protected:
  // The BBS goes one level below the temporary directory, which leaves the parent free to play the
  // foreign directory in the refusal test. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    root_ = dir_.path() + "/BBS";
    const DemoResult result = BuildDemoBbs(root_, kNow);
    ASSERT_TRUE(result.ok) << result.error;
  }
  Bytes File(const std::string& name) const {
    return ToBytes(dir_.Read("BBS/" + name));
  }

  test::TempDir dir_;
  std::string root_;
};

TEST_F(MkDemoTest, WritesTheHostFilesWithRelativeDosPaths) {
  const Bytes config = File("CONFIG.DAT");
  // The highest bytes read below are at offsets 954 and 955, so a shorter file must stop the test
  // here.
  ASSERT_GE(config.size(), 956u);
  // Positions in these remarks count from 1, offsets from 0. The sixth byte compared is the
  // terminating NUL.
  EXPECT_EQ(
      fixture::ToString(Bytes(config.begin() + 204, config.begin() + 210)),
      std::string("DATA\\\0", 6));   // position 205
  EXPECT_EQ(config[367], 'T');       // temp dir at position 368
  EXPECT_EQ(Get16(config, 954), 1);  // system number at 955

  const Bytes networks = File("DATA/NETWORKS.DAT");
  // Two records of 100 bytes: the name at offset 1 and the directory at 17 come again at 101 and
  // 117 for the second network.
  ASSERT_EQ(networks.size(), 200u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&networks[1])),
            "BRIQnet");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&networks[17])),
            "NET1\\");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&networks[101])),
            "Fennmark");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&networks[117])),
            "NET2\\");
  EXPECT_EQ(Get16(networks, 186), 7);

  const std::string ini = dir_.Read("BBS/BRIQ.INI");
  const size_t own = ini.find("[VEXA2]\r\n");
  ASSERT_NE(own, std::string::npos);
  // Also fails when [BRIQ] is missing, because npos is larger than any offset found.
  EXPECT_LT(ini.find("[BRIQ]\r\n"), own);
  EXPECT_NE(ini.find("    USE_EXT_REGIONS    = ON\r\n"), std::string::npos);

  for (const char* name : {"DATA/REGIONS.DAT", "DATA/REGIONS/REGIONS.206",
                           "NET1/SUBS.LST", "CONFIG.OVR", "VX2DEMO.ID"}) {
    EXPECT_TRUE(dir_.Exists(std::string("BBS/") + name)) << name;
  }
  EXPECT_NE(dir_.Read("BBS/DATA/REGIONS/REGIONS.206").find("624\r\n"),
            std::string::npos);
}

TEST_F(MkDemoTest, NodeListsAreWholeRecordsOneOfThemOutOfOrder) {
  auto numbers = [&](const std::string& name) {
    const Bytes list = File(name);
    // A remainder means a partial record, which the loop below would pass over without a word.
    EXPECT_EQ(list.size() % 68, 0u) << name;
    std::vector<uint16_t> out;
    for (size_t at = 0; at + 68 <= list.size(); at += 68) {
      out.push_back(Get16(list, at));
    }
    return out;
  };
  const std::vector<uint16_t> briq = numbers("NET1/BBSDATA.NET");
  const std::vector<uint16_t> fenn = numbers("NET2/BBSDATA.NET");
  EXPECT_GE(briq.size(), 200u);
  EXPECT_GE(fenn.size(), 200u);
  EXPECT_TRUE(std::is_sorted(briq.begin(), briq.end()));
  EXPECT_FALSE(std::is_sorted(fenn.begin(), fenn.end()));
  // A set drops duplicates, so equal sizes prove that each number occurs once.
  EXPECT_EQ(std::set<uint16_t>(briq.begin(), briq.end()).size(), briq.size());
  EXPECT_GT(briq.back(), 32767);  // unsigned node numbers in use
  // Nodes 1 and 7 are the system numbers that the first test finds in CONFIG.DAT and in the second
  // record of NETWORKS.DAT; each must be listed in its own network.
  EXPECT_TRUE(std::count(briq.begin(), briq.end(), 1));
  EXPECT_TRUE(std::count(fenn.begin(), fenn.end(), 7));
}

TEST_F(MkDemoTest, SoundPacketsChainToTheirLastByteAndCoverEveryType) {
  // Filled across all the packets and checked after the loop, since no single packet has to hold
  // every type.
  std::set<uint16_t> main_types;
  std::set<uint16_t> short_message_methods;
  size_t longest_list = 0;
  for (const char* name :
       {"NET1/P1.NET", "NET1/S2.NET", "NET1/LOCAL.NET", "NET1/DEAD.NET",
        "NET2/NETEDIT.DAT", "NET2/P4.NET", "NET2/FENN1.OUT", "NET2/P5.017"}) {
    const Bytes packet = File(name);
    const Chain chain = Follow(packet, 0);
    EXPECT_EQ(chain.end, packet.size()) << name;
    EXPECT_FALSE(chain.items.empty()) << name;
    for (size_t at : chain.items) {
      const Header h = ReadHeader(packet, at);
      main_types.insert(h.main_type);
      if (h.main_type == 15) short_message_methods.insert(h.method);
      longest_list = std::max<size_t>(longest_list, h.dest_count);
      // Hours to days old, one dead item older than 999 hours.
      EXPECT_LT(h.stamp, kNow) << name;
      EXPECT_GT(h.stamp, kNow - 60 * 86400) << name;
      // The text starts behind the header and the destination list: with 3 destinations, 30 bytes
      // after the item's start.
      const size_t text = at + 24 + 2 * h.dest_count;
      if (h.main_type == 10 && h.minor_type != 513 && h.minor_type != 7) {
        EXPECT_GE(h.text_length, 97) << name;
      }
      if (h.main_type == 15 && h.method == 555) {
        EXPECT_GE(h.text_length, 44);
      }
      if (h.main_type == 15 && (h.method == 601 || h.method == 602)) {
        EXPECT_GE(h.text_length, 208);
        if (h.method == 602) {
          EXPECT_EQ(Get16(packet, text + 80), 4);
        }
      }
    }
  }
  for (uint16_t type : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                        13, 14, 15, 16, 17, 18, 19, 20, 26, 27, 28}) {
    EXPECT_TRUE(main_types.count(type)) << "main type " << type;
  }
  EXPECT_TRUE(main_types.count(65535));
  for (uint16_t method : {0, 2, 3, 511, 512, 555, 556, 600, 601, 602, 603}) {
    EXPECT_TRUE(short_message_methods.count(method)) << "method " << method;
  }
  EXPECT_GE(longest_list, 300u);
}

TEST_F(MkDemoTest, QorNetUpItemCarriesAValidCheckCode) {
  const Bytes packet = File("NET2/P4.NET");
  int valid = 0, invalid = 0;
  for (size_t at : Follow(packet, 0).items) {
    const Header h = ReadHeader(packet, at);
    if (h.main_type != 27) continue;
    // Layout used here: a number from 1 to 11 in the first two bytes, the XOR key at 3, eight
    // masked characters at 4 to 11 and the expected value at 12. With key 0x20, a stored 0x61
    // becomes 0x41, the letter A.
    const size_t r = at + 24 + 2 * h.dest_count;
    std::string code;
    for (int i = 0; i < 8; ++i)
      code += static_cast<char>(packet[r + 4 + i] ^ packet[r + 3]);
    const bool ok = Get16(packet, r) >= 1 && Get16(packet, r) <= 11 &&
                    fixture::Base36Value(code) == Get32(packet, r + 12);
    (ok ? valid : invalid)++;
    // Items of this minor type must be intact, so the one invalid item has to be of another kind.
    if (h.minor_type == 169) {
      EXPECT_TRUE(ok);
    }
  }
  EXPECT_GE(valid, 2);
  EXPECT_EQ(invalid, 1);  // the one damaged on the way
}

TEST_F(MkDemoTest, DamagedPacketsAreDamagedAsDescribed) {
  // Ten bytes of line noise, then sound items to the end.
  const Bytes check = File("NET1/CHECK.NET");
  EXPECT_FALSE(ValidAt(check, 0));
  const Chain after_noise = Follow(check, 10);
  EXPECT_EQ(after_noise.end, check.size());
  EXPECT_GE(after_noise.items.size(), 2u);

  // Items, 5 junk bytes, an item, 30 junk bytes, an item to the end.
  const Bytes held = File("NET1/S17.HLD");
  const Chain first = Follow(held, 0);
  ASSERT_EQ(first.items.size(), 1u);
  // Starts behind the five junk bytes. If the junk changes length, this offset and the 30 below
  // must follow.
  const Chain second = Follow(held, first.end + 5);
  ASSERT_EQ(second.items.size(), 1u);
  const Chain third = Follow(held, second.end + 30);
  EXPECT_EQ(third.end, held.size());
  EXPECT_EQ(third.items.size(), 1u);

  // The last item claims more bytes than the file has left.
  const Bytes cut = File("NET1/TEMP1.NET");
  const Chain sound = Follow(cut, 0);
  ASSERT_LT(sound.end, cut.size());
  // Read directly, because ValidAt rejects this item; its claimed size is what the test needs.
  const Header last = ReadHeader(cut, sound.end);
  EXPECT_GT(static_cast<int64_t>(sound.end) + ItemSize(last),
            static_cast<int64_t>(cut.size()));
  EXPECT_EQ(last.main_type, 2);

  const Bytes packed = File("NET1/UNWANTED.NET");
  ASSERT_GE(packed.size(), 24u);
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4),
            (Bytes{0xFE, 0xFF, 0xFE, 0xFF}));

  // One byte short of a header, so not even the first check of ValidAt can pass.
  EXPECT_EQ(File("NET1/P3.123").size(), 23u);
}

TEST_F(MkDemoTest, PacketNamesMatchTheSearchMasks) {
  // The masks are written out again here and only names are compared; no file is opened. P5.017
  // passes through the rule for three-digit extensions.
  auto found = [](std::string name) {
    const std::string ext = name.substr(name.find('.') + 1);
    const bool numeric =
        ext.size() == 3 && std::all_of(ext.begin(), ext.end(), ::isdigit);
    return name == "CHECK.NET" || name == "DEAD.NET" || name == "LOCAL.NET" ||
           name == "NETEDIT.DAT" || ext == "OUT" ||
           (name[0] == 'P' && (ext == "NET" || numeric)) ||
           (name[0] == 'S' && (ext == "HLD" || ext == "NET")) ||
           (name.rfind("TEMP", 0) == 0 && ext == "NET") ||
           name == "UNWANTED.NET";
  };
  for (const char* name :
       {"P1.NET", "S2.NET", "LOCAL.NET", "DEAD.NET", "CHECK.NET", "S17.HLD",
        "TEMP1.NET", "UNWANTED.NET", "P3.123", "NETEDIT.DAT", "P4.NET",
        "FENN1.OUT", "P5.017"}) {
    EXPECT_TRUE(found(name)) << name;
  }
}

TEST_F(MkDemoTest, SameTimeGivesTheSameBytesAndForeignDirectoriesAreRefused) {
  const Bytes before = File("NET1/P1.NET");
  ASSERT_TRUE(BuildDemoBbs(root_, kNow).ok);  // its own directory: fine
  EXPECT_EQ(File("NET1/P1.NET"), before);
  // A second directory shows that the path does not leak into the packets compared below.
  ASSERT_TRUE(BuildDemoBbs(dir_.path() + "/AGAIN", kNow).ok);
  for (const char* name : {"NET1/S2.NET", "NET2/BBSDATA.NET", "NET2/P4.NET"}) {
    EXPECT_EQ(ToBytes(dir_.Read(std::string("AGAIN/") + name)), File(name))
        << name;
  }

  dir_.Write("OTHER.TXT", std::string("not a demo"));
  const DemoResult refused = BuildDemoBbs(dir_.path(), kNow);
  EXPECT_FALSE(refused.ok);
  // The refusal must come before CONFIG.DAT is written.
  EXPECT_FALSE(dir_.Exists("CONFIG.DAT"));
}

// The program itself reads the demo's settings and host configuration as
// they were meant: every option accepted (so nothing is rewritten at
// start-up), the section exactly as the settings writer would write it,
// and the relative DOS paths as directories below the BBS directory.
TEST(MkDemoProgramTest, ProgramReadsTheSettingsAndHostConfiguration) {
  test::TestApp t;
  ASSERT_TRUE(BuildDemoBbs(t.dir.path(), kNow).ok);
  // Must run before IniSection below, which formats the settings that were read.
  ReadINI(t.app);
  EXPECT_TRUE(t.app.ini.section_found);
  EXPECT_FALSE(t.app.ini.bad_line) << t.console.out;
  EXPECT_EQ(CountOpts(t.app), 44);
  std::string section;
  for (const std::string& line : IniSection(t.app.set))
    section += line + "\r\n";
  // Searched as one piece, so the order of the lines, their spacing and their CRLF endings all
  // count.
  EXPECT_NE(t.dir.Read("BRIQ.INI").find(section), std::string::npos) << section;

  // Relative directories are relative to the BBS directory, which is the
  // current directory of a running program.
  struct InDir {
    // The current directory belongs to the whole process, so it is put back on every way out of
    // the test. The object is declared after t and therefore destroyed first, while the test
    // application still exists.
    explicit InDir(const std::string& dir)
        : before(std::filesystem::current_path()) {
      std::filesystem::current_path(dir);
    }
    ~InDir() { std::filesystem::current_path(before); }
    std::filesystem::path before;
  } in_bbs(t.dir.path());
  ReadHostConfig(t.app);
  EXPECT_EQ(t.app.host.data_dir, "DATA/");
  EXPECT_EQ(t.app.host.gfiles_dir, "GFILES/");
  EXPECT_EQ(t.app.host.temp_dir, "TEMP/");
  EXPECT_EQ(t.app.host.sys_num, 1);
  EXPECT_TRUE(t.app.set.use_ext_regions);
}

}  // namespace
}  // namespace vx2::demo
