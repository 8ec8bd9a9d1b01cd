#include "check/check_bbs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fixtures/fixtures.h"
#include "mkdemo/demo_items.h"
#include "mkdemo/demo_text.h"

namespace vx2::test {
namespace {

using demo::MakeItem;
using demo::MakeListItem;
using demo::Who;
using fixture::Bytes;
using fixture::Item;
using fixture::Packet;

uint32_t HoursAgo(int hours) {
  return static_cast<uint32_t>(CheckNowMs() / 1000 - int64_t{hours} * 3600);
}

// An e-mail between two nodes of a network, with readable text.
Item Mail(uint16_t from, uint16_t to, int hours, const char* title) {
  const uint32_t t = HoursAgo(hours);
  return MakeItem(2, 0, Who{from, 3}, Who{to, 1}, t,
                  demo::MailText(title, "Sam #3", t,
                                 demo::Lines({"A line of mail text."})));
}

Bytes Junk(size_t n, uint8_t seed) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<uint8_t>(seed + 37 * i));
  }
  return out;
}

fixture::NodeRecord Node(uint16_t number, const char* name) {
  fixture::NodeRecord r;
  r.node = number;
  r.name = name;
  return r;
}

// BRIQnet's packets: nodes 1 (this BBS), 2, 5, 12, 17, 23.
std::map<std::string, Bytes> BriqnetPackets() {
  std::map<std::string, Bytes> out;
  {
    Packet p;
    p.Add(Mail(2, kBriqHost, 30, "Hello"));
    p.Add(Mail(5, kBriqHost, 50, "Re: Hello"));
    const uint32_t t = HoursAgo(6);
    p.Add(MakeItem(3, 1010, Who{12, 4}, Who{kBriqHost, 0}, t,
                   demo::MailText("A post", "Ann #4", t, "Post text.\r\n")));
    p.Add(MakeListItem(28, 0, Who{kBriqHost, 0}, {2, 5, 12}, HoursAgo(2),
                       "game move"));
    out["P1.NET"] = p.bytes();
  }
  for (auto& [name, packet] : DamagedPackets()) out[name] = packet;
  {
    Bytes compressed = {0xFE, 0xFF, 0xFE, 0xFF};
    fixture::Append(compressed, Junk(100, 9));
    out["UNWANTED.NET"] = compressed;
  }
  {
    Bytes small = Mail(2, kBriqHost, 1, "Cut").Header();
    small.resize(23);
    out["P3.123"] = small;
  }
  return out;
}

// Fennmark's packets: nodes 1, 3, 7 (this BBS), 11.
std::map<std::string, Bytes> FennmarkPackets() {
  std::map<std::string, Bytes> out;
  {
    // One item to a node that the node list does not hold.
    Packet p;
    p.Add(Mail(kFennHost, 3, 10, "To the marsh"));
    p.Add(MakeListItem(28, 0, Who{kFennHost, 0}, {1, 4444, 11}, HoursAgo(80),
                       "move"));
    out["P4.NET"] = p.bytes();
  }
  {
    // Sub requests for two subs of the same type (the one that sorts last
    // first) and a post by name.
    Packet p;
    const uint32_t t = HoursAgo(12);
    p.Add(MakeItem(16, 0, Who{kFennHost, 0}, Who{1, 0}, t,
                   std::string("MARSH\0", 6)));
    p.Add(MakeItem(16, 0, Who{kFennHost, 0}, Who{1, 0}, t,
                   std::string("LANTERN\0", 8)));
    p.Add(MakeItem(26, 0, Who{11, 2}, Who{kFennHost, 0}, t,
                   demo::PostByNameText("MARSH", "All", "Fog", "Tom #2", t,
                                        "Thick fog today.\r\n")));
    out["FENN1.OUT"] = p.bytes();
  }
  return out;
}

void Write(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(
      std::filesystem::path(path).parent_path());
  fixture::WriteFile(path, bytes);
}

}  // namespace

std::map<std::string, Bytes> DamagedPackets() {
  std::map<std::string, Bytes> out;
  {
    // Line noise before the first item, too short for a header.
    Packet p;
    p.Junk(fixture::ToBytes("+++ATH0\r\n\x1a"));
    p.Add(Mail(2, kBriqHost, 40, "Noisy line"));
    p.Add(Mail(2, kBriqHost, 39, "Re: Noisy line"));
    out["CHECK.NET"] = p.bytes();
  }
  {
    // Noise before the first item, long enough for a blanked item.
    Packet p;
    p.Junk(Junk(40, 3));
    p.Add(Mail(17, kBriqHost, 20, "After the noise"));
    out["P2.NET"] = p.bytes();
  }
  {
    // Short noise after the first item, long noise after the second.
    Packet p;
    p.Add(Mail(17, kBriqHost, 50, "Hold my mail"));
    p.Junk(Bytes{0x00, 0xFF, 0x13, 0x11, 0x7E});
    p.Add(Mail(17, kBriqHost, 49, "Forgot one thing"));
    p.Junk(Junk(30, 5));
    p.Add(Mail(17, kBriqHost, 48, "Back early"));
    out["S17.HLD"] = p.bytes();
  }
  {
    // Cut short while the last item was written.
    Packet p;
    p.Add(Mail(23, kBriqHost, 20, "Disk space"));
    p.Add(Mail(23, kBriqHost, 19, "Big news"));
    p.Add(Mail(23, kBriqHost, 18, "Re: Big news"));
    p.Cut(60);
    out["TEMP1.NET"] = p.bytes();
  }
  {
    // A tail too short for a header: the blanked item that ends the
    // packet makes the file longer.
    Packet p;
    p.Add(Mail(2, kBriqHost, 3, "Short tail"));
    p.Junk(Junk(10, 7));
    out["TEMP2.NET"] = p.bytes();
  }
  {
    // A blanked item written by other software, with a list and a minor
    // type: the pre-scan folds the list into its text and clears the minor
    // type.
    Packet p;
    p.Add(Mail(2, kBriqHost, 5, "Before the filler"));
    Item filler = fixture::BlankedItem(2, 6, HoursAgo(5));
    filler.minor_type = 3;
    filler.destinations = {5, 12};
    p.Add(filler);
    p.Add(Mail(5, kBriqHost, 4, "After the filler"));
    out["S2.NET"] = p.bytes();
  }
  return out;
}

CheckBbs::CheckBbs(const std::string& d) : dir(d) {
  fixture::ConfigDat config;
  config.password = "LANTERN";
  config.gfiles_dir = "GFILES\\";
  config.data_dir = "DATA\\";
  config.temp_dir = "TEMP\\";
  config.system_number = kBriqHost;
  Write(Path("CONFIG.DAT"), config.Encode());
  // A held file is tried once: the busy test does not wait for long.
  Write(Path("BRIQ.INI"),
        fixture::ToBytes("[VEXA2]\r\nMAX_RETRY = 1\r\nSAFETY = OFF\r\n"));
  std::filesystem::create_directories(Path("TEMP"));
  std::filesystem::create_directories(Path("GFILES"));

  fixture::NetworkRecord briq;
  briq.name = "BRIQnet";
  briq.directory = "NET1\\";
  briq.node = kBriqHost;
  fixture::NetworkRecord fenn;
  fenn.name = "Fennmark";
  fenn.directory = "NET2\\";
  fenn.node = kFennHost;
  Write(Path("DATA/NETWORKS.DAT"), fixture::NetworksDat({briq, fenn}));
  Write(Path("NET1/BBSDATA.NET"),
        fixture::NodeList({Node(1, "Lantern Hollow"), Node(2, "Central Hub"),
                           Node(5, "Rusty Modem"), Node(12, "Copper Kettle"),
                           Node(17, "Night Owl"), Node(23, "Cedar Ridge")}));
  Write(Path("NET2/BBSDATA.NET"),
        fixture::NodeList({Node(7, "Lantern Hollow"), Node(1, "Fenn Central"),
                           Node(11, "Reedbank"), Node(3, "Marsh Light")}));
  for (auto& [name, bytes] : BriqnetPackets()) packets["NET1/" + name] = bytes;
  for (auto& [name, bytes] : FennmarkPackets()) {
    packets["NET2/" + name] = bytes;
  }
  for (const auto& [path, bytes] : packets) Write(Path(path), bytes);
}

std::string CheckBbs::Path(const std::string& relative) const {
  return dir + "/" + relative;
}

std::map<std::string, std::string> TreeSums(const std::string& dir) {
  std::map<std::string, std::string> sums;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel =
        std::filesystem::relative(entry.path(), dir).string();
    if (!entry.is_regular_file()) {
      sums[rel] = "(not a file)";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char text[64];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(h));
    sums[rel] = text;
  }
  return sums;
}

}  // namespace vx2::test
