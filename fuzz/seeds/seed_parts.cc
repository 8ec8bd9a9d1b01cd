/*
 * Builds fuzz inputs out of demo data, fixture records and compiled resource sources, from a fixed
 * random seed and time. Most makers hand a choice byte and a list of parts to MakeSeed, and the
 * parts must stand in the order in which the target's entry splits them. ScanSeeds joins its bytes
 * directly, as its target takes a bare packet. The two packet makers share DemoPacketPieces, which
 * cuts long packets between items, and the makers for interactive targets share KeyScripts.
 */
#include "seeds/seed_parts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "../fuzz_parts.h"
#include "fixtures/damage_shapes.h"
#include "fixtures/host_config.h"
#include "fixtures/network_records.h"
#include "fixtures/node_records.h"
#include "fixtures/packet_items.h"
#include "fixtures/subs_lines.h"
#include "mkdemo/demo_bbs.h"
#include "mkdemo/demo_nodes.h"
#include "mkdemo/demo_packets.h"
#include "mkdemo/demo_rng.h"
#include "mkdemo/demo_settings.h"
#include "mkdemo/demo_text.h"
#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"

#ifndef VX2_SOURCE_DIR
// Without a definition from the build, GuiSeeds looks for resources below the working directory.
#define VX2_SOURCE_DIR "."
#endif

namespace vx2::fuzz {

namespace {

// A fixed "now" for the demo's time stamps: the seeds are the same on
// every run.
constexpr int64_t kSeedNow = 1798700000;

// Keys that move through lists, menus and texts: arrows, pages, Enter.
std::string Ext(int scan) {
  // A zero byte, then the scan code: Ext(80) is the bytes 00 50. The zero needs the counted
  // constructor, as a plain "\0" literal would give an empty string.
  return std::string(1, '\0') + static_cast<char>(scan);
}
const std::string kDown = Ext(80), kUp = Ext(72), kLeft = Ext(75),
                  kRight = Ext(77), kPgDn = Ext(81), kEnd = Ext(79),
                  kHome = Ext(71);

// Callers pick scripts by position, and NodeSeeds takes keys[0] for no keys at all, so a change of
// order changes the seeds.
std::vector<std::string> KeyScripts() {
  // In the last script "\x22" and "2\r" are separate literals because "\x222" would be read as one
  // escape.
  return {"",
          kDown + kDown + "\r" + kDown + kPgDn + "\x1b",
          kRight + kDown + kDown + "\r",
          kEnd + kUp + kHome + "?" + "\x1b" + kLeft + "\r",
          "\x1b" + kRight + kRight + "\r",
          "T" + kRight + "U" + kLeft + "R" + std::string(1, '\0') + "\x22" +
              "2\r" + " "};
}

}  // namespace

std::string Str(const fixture::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// No part break stands between the choice byte and the first part; the entries split only what
// follows the first byte.
Seed MakeSeed(const std::string& name, uint8_t choice,
              const std::vector<std::string>& parts) {
  return {name, std::string(1, static_cast<char>(choice)) + JoinParts(parts)};
}

// Walks each packet item by item and fills a piece until the next item would pass max_size. A
// piece never spans two packets.
std::vector<std::string> DemoPacketPieces(size_t max_size) {
  demo::Rng rng(demo::kDemoSeed);
  demo::DemoClock clock(kSeedNow, rng);
  const std::vector<fixture::NodeRecord> briq = demo::BriqnetNodes(rng);
  const std::vector<fixture::NodeRecord> fenn = demo::FennmarkNodes(rng);
  auto numbers = [](const std::vector<fixture::NodeRecord>& nodes) {
    std::vector<uint16_t> out;
    for (const auto& n : nodes) out.push_back(n.node);
    return out;
  };
  std::vector<demo::DemoPacket> packets =
      demo::BriqnetPackets(clock, numbers(briq));
  for (auto& p : demo::DamagedPackets(clock, rng)) packets.push_back(p);
  for (auto& p : demo::FennmarkPackets(clock, numbers(fenn))) {
    packets.push_back(p);
  }
  std::vector<std::string> pieces;
  for (const demo::DemoPacket& packet : packets) {
    const std::string bytes = Str(packet.bytes);
    std::string piece;
    size_t at = 0;
    while (at + fixture::kItemHeaderSize <= bytes.size()) {
      const auto* h = reinterpret_cast<const uint8_t*>(bytes.data() + at);
      // Both fields are little-endian and are put together unsigned, then made signed, so a
      // damaged count such as 0xFFFF becomes -1 and is caught below.
      const int16_t dests = static_cast<int16_t>(h[12] | (h[13] << 8));
      const int32_t text = static_cast<int32_t>(
          static_cast<uint32_t>(h[18]) | (static_cast<uint32_t>(h[19]) << 8) |
          (static_cast<uint32_t>(h[20]) << 16) |
          (static_cast<uint32_t>(h[21]) << 24));
      // Header, two bytes per destination, then the text: 3 destinations and 14 bytes of text add
      // 20 to the header. The sum is 64 bits wide because a damaged text length can be close to
      // 2^31.
      int64_t item = fixture::kItemHeaderSize +
                     2 * static_cast<int64_t>(std::max<int16_t>(dests, 0)) +
                     std::max<int32_t>(text, 0);
      // A damaged header: the rest of the packet goes as it is.
      if (dests < 0 || text < 0 ||
          at + static_cast<size_t>(item) > bytes.size()) {
        item = static_cast<int64_t>(bytes.size() - at);
      }
      // With a limit of 3000, a piece of 2800 bytes is closed before an item of 300, which starts
      // the next one. An empty piece is not stored, so an oversized item goes on alone.
      if (piece.size() + static_cast<size_t>(item) > max_size &&
          !piece.empty()) {
        pieces.push_back(piece);
        piece.clear();
      }
      // An oversized item is cut to max_size, yet the position moves on by its full length, so the
      // next item still starts at its header.
      piece += bytes.substr(at, std::min(static_cast<size_t>(item), max_size));
      at += static_cast<size_t>(item);
    }
    // The loop leaves a tail shorter than a header. It joins the last piece, which may then pass
    // max_size and is cut again when stored.
    piece += bytes.substr(std::min(at, bytes.size()));
    if (!piece.empty()) pieces.push_back(piece.substr(0, max_size));
  }
  return pieces;
}

std::vector<Seed> IniSeeds() {
  const std::string demo_ini = demo::BriqIni();
  std::vector<Seed> seeds;
  for (uint8_t choice : {0, 2, 4}) {
    seeds.push_back(
        MakeSeed("demo" + std::to_string(choice), choice, {demo_ini}));
  }
  seeds.push_back(MakeSeed("noini", 1, {demo_ini}));
  seeds.push_back(MakeSeed("empty", 0, {""}));
  // Holds a key given twice, numbers on both sides of a byte's limit (255 and 256), comments after
  // values and a line without an equals sign.
  seeds.push_back(MakeSeed(
      "small", 2,
      {"[BRIQ]\nNAME=x\n[vexa2] ; mine\nclock = on ; yes\nSOUND=1\nSOUND=0\n"
       "CBAR_FORE = 155\nCBAR_BACK=8\nMAX_RETRY=60\nVID_DEFAULT=30\n"
       "CLOCK_FORMAT= LONG , SHORT,12,Y,N\nCOLOR[3]=256\nCOLOR[4]=255\n"
       "OPT_VAL=x\nAUTO_REPAIR=A\nbogus\nX=1\n\t[NEXT]\nKEY=V\n"}));
  // Mixes CR LF, a bare LF and a bare CR as line ends, and opens the same section twice.
  seeds.push_back(MakeSeed("lf", 0,
                           {"[VEXA2]\r\nPAUSE=OFF\r\n\r\n[VEXA2]\nSAFETY=NO\r"
                            "USE_PULL_DOWN=FALSE\n[OTHER]\n"}));
  return seeds;
}

std::vector<Seed> GuiSeeds() {
  std::vector<rescomp::Block> blocks;
  std::error_code ec;
  std::vector<std::filesystem::path> sources;
  // With an error code instead of exceptions, a missing directory just ends the loop; the seed
  // "nothing" is then the only one made.
  for (auto it = std::filesystem::recursive_directory_iterator(
           std::string(VX2_SOURCE_DIR) + "/resources", ec);
       !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".vxs") sources.push_back(it->path());
  }
  // Directory order is unspecified; sorting keeps the numbered seeds the same from run to run.
  std::sort(sources.begin(), sources.end());
  for (const auto& path : sources) {
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::string error;
    std::vector<rescomp::Block> got;
    if (rescomp::CompileSource(text, path.filename().string(), &got, &error)) {
      blocks.insert(blocks.end(), got.begin(), got.end());
    }
  }
  // Every file carries the menu and help indexes; the other blocks are
  // shared out among files that fit a seed.
  std::vector<rescomp::Block> always;
  std::vector<rescomp::Block> rest;
  for (const rescomp::Block& b : blocks) {
    (b.name == "pdm_index" || b.name == "help_index" ? always : rest)
        .push_back(b);
  }
  // Leaves 496 of the 4096 bytes of a seed for the choice byte, the part break and the keys.
  constexpr size_t kBudget = 3600;
  // Must keep step with what BuildBin writes. A block with a 9-letter name and 100 bytes of
  // payload counts 144, so a file of that block alone counts 154.
  auto size_of = [](const std::vector<rescomp::Block>& bs) {
    size_t n = 10;
    for (const auto& b : bs) n += 34 + 1 + b.name.size() + b.payload.size();
    return n;
  };
  std::vector<std::vector<rescomp::Block>> files;
  std::vector<rescomp::Block> current = always;
  // Blocks are taken in order: one that does not fit closes the current file and opens the next,
  // which starts again from the index blocks. Earlier files are not filled up later.
  for (const rescomp::Block& b : rest) {
    std::vector<rescomp::Block> with = current;
    with.push_back(b);
    if (size_of(with) > kBudget) {
      // A file that holds nothing but the index blocks is not kept.
      if (current.size() > always.size()) files.push_back(current);
      current = always;
      with = current;
      with.push_back(b);
      if (size_of(with) > kBudget) continue;  // too large for any seed
    }
    current = with;
  }
  if (current.size() > always.size()) files.push_back(current);
  std::vector<Seed> seeds;
  const std::vector<std::string> keys = KeyScripts();
  for (size_t i = 0; i < files.size(); ++i) {
    // Choice bytes and key scripts vary with the number: the eighth file (i = 7) gets choice 35
    // and keys[1].
    seeds.push_back(
        MakeSeed("gui" + std::to_string(i), static_cast<uint8_t>(i * 5),
                 {rescomp::BuildBin(files[i]), keys[i % keys.size()]}));
  }
  seeds.push_back(MakeSeed("nothing", 0, {rescomp::BuildBin({})}));
  return seeds;
}

std::vector<Seed> NodeSeeds() {
  demo::Rng rng(demo::kDemoSeed);
  std::vector<fixture::NodeRecord> briq = demo::BriqnetNodes(rng);
  std::vector<fixture::NodeRecord> fenn = demo::FennmarkNodes(rng);
  // Keeps the list short, because Seeds cuts an overlong seed at its end, where the keys and the
  // second list stand.
  if (briq.size() > 40) briq.resize(40);
  if (fenn.size() > 40) fenn.resize(40);
  const std::string regions = demo::RegionsDat();
  const std::string ext = "206\n" + demo::Regions206();
  const std::vector<std::string> keys = KeyScripts();
  std::vector<fixture::NodeRecord> fewer(briq.begin(),
                                         briq.begin() + briq.size() / 2);
  return {
      MakeSeed("briq", 1,
               {Str(fixture::NodeList(briq)), regions, ext, keys[1], ""}),
      MakeSeed("fenn", 6,
               {Str(fixture::NodeList(fenn)), regions, ext, keys[2], ""}),
      MakeSeed("reload", 17,
               {Str(fixture::NodeList(briq)), regions, ext, keys[3],
                Str(fixture::NodeList(fewer))}),
      MakeSeed("fragment", 0,
               {Str(fixture::NodeList(fenn)) + std::string(20, 'x'), regions,
                ext, keys[0], ""}),
  };
}

std::vector<Seed> SubsSeeds() {
  const std::string briq = demo::BriqnetSubs();
  const std::string fenn = demo::FennmarkSubs();
  // Two little-endian node numbers, then the subtype: item(1, 2, "GEN") is 01 00 02 00 and the
  // three letters.
  auto item = [](uint16_t to, uint16_t from, const std::string& subtype) {
    std::string s;
    s.push_back(static_cast<char>(to & 0xFF));
    s.push_back(static_cast<char>(to >> 8));
    s.push_back(static_cast<char>(from & 0xFF));
    s.push_back(static_cast<char>(from >> 8));
    return s + subtype;
  };
  const std::string extra =
      fixture::SubsLine("GEN", 1, "GRTAN", "General chat ~12") + "\r\n" +
      fixture::SubsLine("GENERAL", 2, "G", "Long name ~word") + "\r\n" +
      "\tRETRO\t    5 R    Retro computing\r\n";
  const std::vector<std::string> keys = KeyScripts();
  std::vector<Seed> seeds;
  // The low three bits of the choice select the item's main type, so these eight seeds cover the
  // whole type table with /LOMEM off.
  for (uint8_t type = 0; type < 8; ++type) {
    seeds.push_back(
        MakeSeed("type" + std::to_string(type), type,
                 {item(1, 2, type % 2 ? "GEN" : "RETRO"), briq, extra, fenn,
                  std::string(1, '\0') + "\x23" + keys[1]}));
  }
  // Choice 8 sets /LOMEM with the first type, and the target then loads no node list. The empty
  // parts leave SUBS.A and SUBS.1 uncreated.
  seeds.push_back(MakeSeed("lomem", 8, {item(3, 1, "GEN"), extra, "", "", ""}));
  return seeds;
}

std::vector<Seed> ConfigSeeds() {
  fixture::ConfigDat config;
  config.password = "LANTERN";
  config.gfiles_dir = "GFILES\\";
  config.data_dir = "DATA\\";
  config.temp_dir = "C:\\TEMP";
  config.system_number = 1;
  config.size = 1024;
  const std::string dat = Str(config.Encode());
  const std::string ovr = Str(fixture::ConfigOvr({"TEMP\\", "C:\\T2\\"}));
  std::string offsets;
  // Five little-endian offsets, ten bytes in all, go ahead of the file's bytes in the seed
  // "offsets"; 955 becomes BB 03.
  for (uint16_t v : {22, 124, 205, 368, 955}) {
    offsets.push_back(static_cast<char>(v & 0xFF));
    offsets.push_back(static_cast<char>(v >> 8));
  }
  return {
      MakeSeed("plain", 0, {dat}),
      MakeSeed("ovr", 1, {dat, ovr}),
      MakeSeed("drive", 16 + 32 + 64 + 1, {dat, ovr}),
      MakeSeed("offsets", 8, {offsets + dat, ovr}),
      MakeSeed("short", 2, {dat.substr(0, 300), ovr.substr(0, 100)}),
  };
}

std::vector<Seed> NetworkSeeds() {
  fixture::NetworkRecord briq;
  briq.name = "BRIQnet";
  briq.directory = "NET1\\";
  briq.node = 1;
  fixture::NetworkRecord fenn;
  fenn.name = "Fennmark";
  fenn.directory = "net2";
  fenn.node = 7;
  const std::string nets = Str(fixture::NetworksDat({briq, fenn}));
  const std::string files =
      "NET1/P1.NET 60\nNET1/P1.TXT 80\nNET1/P2.123 30\nNET1/S17.NET 100\n"
      "NET1/DEAD.NET 24\nNET1/TINY.OUT 23\nNET2/LOCAL.NET 50\n"
      "NET2/s1.hld 40\nNET2/TEMP9.NET 99\nALT/UNWANTED.NET 70\n";
  const std::vector<std::string> keys = KeyScripts();
  return {
      MakeSeed("two", 0, {nets, files, "", keys[1]}),
      MakeSeed("display", 1 + 8, {nets, files, "", keys[3]}),
      MakeSeed("alt", 2, {nets, files, "ALT", "\r"}),
      MakeSeed("altnet", 3, {nets, files, "NET1", kDown + "\r"}),
      MakeSeed("single", 4, {"", "DATA/P5.NET 40\n", "", "\r"}),
      MakeSeed("corrupt", 0, {nets.substr(0, 150), files, "", ""}),
  };
}

std::vector<Seed> PacketSeeds() {
  std::vector<Seed> seeds;
  const std::vector<std::string> keys = KeyScripts();
  const std::vector<std::string> pieces = DemoPacketPieces(3000);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The factor 37 is odd, so the choice runs through all 256 values before it repeats: i = 7
    // gives 259, which wraps to 3.
    seeds.push_back(MakeSeed("demo" + std::to_string(i),
                             static_cast<uint8_t>(i * 37),
                             {pieces[i], keys[i % keys.size()],
                              std::string(1, static_cast<char>(i * 11))}));
  }
  // Items whose destinations the rewrite puts in order or folds.
  fixture::Packet p;
  fixture::Item list;
  list.To({300, 12, 45});
  list.text = "Three nodes.\r\n";
  p.Add(list);
  fixture::Item one;
  one.To({9});
  one.text = "One node in a list.\r\n";
  p.Add(one);
  fixture::Item plain;
  plain.text = "Plain.\r\n";
  p.Add(plain);
  seeds.push_back(MakeSeed("dests", 0, {Str(p.bytes()), "", "\x04"}));
  return seeds;
}

std::vector<Seed> ScanSeeds() {
  std::vector<Seed> seeds;
  const std::vector<std::string> pieces = DemoPacketPieces(1500);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The scan target takes everything after the first byte as the packet, so a part break would
    // become packet data. Its two low bits are the settings, so any four seeds in a row cover all
    // four combinations.
    seeds.push_back({"demo" + std::to_string(i),
                     std::string(1, static_cast<char>(i)) + pieces[i]});
  }
  // Good items around damage of the shapes the recovery must get right;
  // SAFETY on and AUTO_REPAIR=YES.
  const std::vector<fixture::DamageShape> shapes = fixture::DamageShapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    seeds.push_back(
        {"shape" + std::to_string(i), "\x03" + Str(shapes[i].packet.bytes())});
  }
  return seeds;
}

}  // namespace vx2::fuzz
