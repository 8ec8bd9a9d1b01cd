/*
 * Builds the network table, then the packet list that depends on it. FindPacks runs the steps in
 * order: read the table, search the directories, measure and drop small files, sort. The steps
 * share app.lists, where entry 0 of both vectors is a placeholder, so a packet list of size 1
 * means nothing was found. A packet stores only its network index, which PacketDir and
 * PacketNetName turn back into a path and a name, so the table must stay unchanged while the list
 * is in use.
 */
#include "packet/find_packs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "config/host_config.h"
#include "files/file_access.h"
#include "items/helpers.h"
#include "packet/network_record.h"
#include "packet/packet_messages.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/exit.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The names packets go by, searched in this order.
constexpr std::array<const char*, 10> kPacketMasks = {
    "CHECK.NET", "DEAD.NET", "LOCAL.NET", "NETEDIT.DAT", "*.OUT",
    "P*.*",      "S*.HLD",   "S*.NET",    "TEMP*.NET",   "UNWANTED.NET"};
constexpr const char* kLooseMask = "P*.*";  // its matches are tested by name

constexpr int32_t kSmallestPacket = 24;  // one item header
constexpr int kMaxNetworks = 255;        // the list keeps an 8-bit index
constexpr double kNoticePause = 15;
constexpr int kSortNameWidth = 16;
constexpr size_t kSortFileWidth = 12;

const std::string kBullet = std::string(1, static_cast<char>(254)) + " ";

std::string Upper(std::string s) {
  for (char& c : s) {
    // toupper is undefined for negative values other than EOF, so the character passes through
    // unsigned char first.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

// A progress line: a console line of the start-up (with its bullet) or
// message line 1.
void Progress(App& app, const std::string& text) {
  Message(app, 1, app.scr.console_mode ? kBullet + text : text);
}

// Shrinking to one element keeps entry 0 with its current fields.
void EmptyPacketList(App& app) { app.lists.packs.resize(1); }

}  // namespace

bool ReadNetworkTable(App& app, bool display) {
  auto& nets = app.lists.nets;
  nets.assign(1, Network{});
  const std::string data_dir = app.host.data_dir;
  const std::string networks_dat = data_dir + "NETWORKS.DAT";
  if (app.sys.fs.Resolve(networks_dat).empty()) {
    if (app.sys.fs.Resolve(data_dir + "BBSDATA.NET").empty()) {
      PacketError(app, "No BRIQ-type networks found!");
      ExitProg(app, display);
    }
    // A BBS of one network keeps its node list in the data directory.
    Network only;
    // The name stays empty, so PacketNetName returns "" for these packets although their index is
    // 1.
    only.dir = data_dir;
    only.node = app.host.sys_num;
    nets.push_back(only);
    return true;
  }
  if (display) {
    ShowMain(app);
    Message(app, 2, "");
  }
  Progress(app, "Reading " + networks_dat);
  const int16_t fn = FOpen(app, "R", networks_dat, kNetworkRecordSize);
  if (fn == 0) {
    PacketError(app, "Unable to open " + networks_dat + "!");
    ExitProg(app, display);
  }
  OpenFile& file = *FFile(app, fn);
  int64_t length = 0;
  const int error = file.Length(&length);
  if (error != 0) ErrLog(app, error, "FindPacks");
  // A failed length query gives 0 and takes the corrupt-file path below. Otherwise 340 bytes count
  // as 3 records, while 360 round to 4, differ from the 3 whole ones and give 0.
  const int32_t count = error == 0 ? NetworkRecordCount(length) : 0;
  if (count == 0) {
    FClose(app, fn);
    PacketError(app, networks_dat + " appears to be corrupt!");
    EmptyPacketList(app);
    return false;
  }
  std::array<uint8_t, kNetworkRecordSize> record{};
  for (int32_t n = 1; n <= std::min(count, kMaxNetworks); ++n) {
    const int read_error = file.GetRecord(n, record.data());
    // A read error ends the loop but not the search: the networks decoded so far are kept and the
    // function still returns true.
    if (read_error != 0) {
      ErrLog(app, read_error, "FindPacks");
      break;
    }
    nets.push_back(DecodeNetworkRecord(app, record.data()));
  }
  FClose(app, fn);
  return true;
}

void SearchDir(App& app, const std::string& dir, uint8_t net) {
  for (const char* mask : kPacketMasks) {
    const bool loose = std::string_view(mask) == kLooseMask;
    for (const std::string& name : app.sys.fs.List(dir, mask)) {
      // The loose mask also matches a name such as P1.OUT, which *.OUT covers already; the name
      // test keeps it from being added twice.
      if (loose && !IsPacketName(name)) continue;
      app.lists.packs.push_back(PacketEntry{net, name, 0});
    }
  }
}

namespace {

void SearchAllNetworks(App& app) {
  const auto& nets = app.lists.nets;
  for (size_t i = 1; i < nets.size(); ++i) {
    SearchDir(app, nets[i].dir, static_cast<uint8_t>(i));
  }
}

// The alternate path: a network's own directory (in any letter case) is
// searched as that network, any other path as no network.
void SearchAltPath(App& app) {
  std::string& alt = app.start.alt_path;
  // The completed path is stored back because PacketDir later returns it for entries of network 0,
  // and the file name is appended directly.
  alt = CompleteDir(alt);
  const auto& nets = app.lists.nets;
  for (size_t i = 1; i < nets.size(); ++i) {
    if (Upper(alt) == Upper(nets[i].dir)) {
      app.lists.cur_net = static_cast<int>(i);
      SearchDir(app, nets[i].dir, static_cast<uint8_t>(i));
      return;
    }
  }
  SearchDir(app, alt, 0);
}

// Measures every packet found and keeps those that can hold an item.
void SizeTest(App& app, bool display) {
  auto& packs = app.lists.packs;
  size_t longest = 0;
  // Entry 0 is carried over unmeasured. Survivors are collected apart because PacketDir and
  // PacketNetName look entries up by index in the list being walked.
  std::vector<PacketEntry> kept(1, packs[0]);
  for (size_t i = 1; i < packs.size(); ++i) {
    const int entry = static_cast<int>(i);
    const std::string text =
        AttemptingToOpen(PacketNetName(app, entry), packs[i].file);
    if (display) {
      Message(app, 2, text);
    } else {
      // One console line that each packet overwrites.
      std::string line = text;
      // Spaces cover the rest of a longer earlier line: after one of 40 characters, a text of 30
      // is padded to 40.
      if (line.size() < longest) line.resize(longest, ' ');
      longest = std::max(longest, text.size());
      app.sys.console.Write(line + "\r");
    }
    packs[i].size = FSize(app, PacketDir(app, entry) + packs[i].file);
    if (packs[i].size >= kSmallestPacket) kept.push_back(packs[i]);
  }
  if (!display && longest > 0) {
    app.sys.console.Write(std::string(longest, ' ') + "\r");
  }
  packs = std::move(kept);
}

// Within a network shorter names sort first: the file name is
// right-justified.
std::string SortKey(const App& app, const PacketEntry& e) {
  std::string name = e.net > 0 && e.net < app.lists.nets.size()
                         ? app.lists.nets[e.net].name
                         : std::string();
  // The fixed width lets the network name decide before the file name; with no network the key
  // starts with 16 spaces.
  name.resize(kSortNameWidth, ' ');
  std::string file = e.file;
  // P1.NET gets 6 leading spaces and P10.NET gets 5, so P1.NET compares lower, as a space sorts
  // before a letter.
  if (file.size() < kSortFileWidth) {
    file.insert(0, kSortFileWidth - file.size(), ' ');
  }
  return name + file;
}

}  // namespace

void SortPackets(App& app) {
  auto& packs = app.lists.packs;
  if (packs.size() < 2) return;
  // Entry 0 stays in place; equal keys keep the order in which they were found.
  std::stable_sort(packs.begin() + 1, packs.end(),
                   [&](const PacketEntry& a, const PacketEntry& b) {
                     return SortKey(app, a) < SortKey(app, b);
                   });
}

bool IsPacketName(const std::string& name) {
  const std::string upper = Upper(name);
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".NET") == 0) {
    return true;
  }
  // P1.123 passes on "123". The length test comes first because subtracting 3 from a smaller size
  // would wrap around.
  return upper.size() >= 3 && IsNum(upper.substr(upper.size() - 3));
}

std::string PacketDir(const App& app, int entry) {
  const uint8_t net = app.lists.packs[static_cast<size_t>(entry)].net;
  if (net == 0 || net >= app.lists.nets.size()) return app.start.alt_path;
  return app.lists.nets[net].dir;
}

std::string PacketNetName(const App& app, int entry) {
  const uint8_t net = app.lists.packs[static_cast<size_t>(entry)].net;
  if (net == 0 || net >= app.lists.nets.size()) return std::string();
  return app.lists.nets[net].name;
}

bool FindPacks(App& app, bool display) {
  auto& packs = app.lists.packs;
  if (packs.empty()) packs.resize(1);
  EmptyPacketList(app);
  if (!ReadNetworkTable(app, display)) return false;

  Progress(app, "Searching for packets");
  if (!app.start.alt_path.empty()) {
    SearchAltPath(app);
    if (packs.size() == 1) {
      Message(app, 1, "No packets found in alt. path " + app.start.alt_path);
      Message(app, 2, "  Checking paths in NETWORKS.DAT");
      if (display) Delay(app, kNoticePause, true);
      // Cleared only after the message has used it; entries found from here on have an index of 1
      // or more, so PacketDir takes their directory from the table.
      app.start.alt_path.clear();
      SearchAllNetworks(app);
    }
  } else {
    SearchAllNetworks(app);
  }
  if (packs.size() == 1) {
    PacketError(app, "No packets found - Exiting");
    return false;
  }

  SizeTest(app, display);
  if (packs.size() == 1) {
    PacketError(app, "No readable packets found - Exiting");
    return false;
  }
  SortPackets(app);
  return true;
}

}  // namespace vx2
