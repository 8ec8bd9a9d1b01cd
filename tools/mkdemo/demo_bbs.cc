/*
 * Fills a directory with a sample BBS in two stages: the target is checked and the folders are
 * made, then each file in a list composed wholly in memory is written out. Since the whole list
 * exists before the first write, disk errors can come only from creating folders or writing files.
 * One seeded generator is handed from step to step while the list is composed, so the order of
 * those steps is part of what fixes the bytes. Node lists come before the packets because the
 * packets are addressed with their numbers. The first error ends the run and is reported in the
 * result.
 */
#include "mkdemo/demo_bbs.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "fixtures/host_config.h"
#include "fixtures/network_records.h"
#include "fixtures/node_records.h"
#include "fixtures/write_file.h"
#include "mkdemo/demo_nodes.h"
#include "mkdemo/demo_packets.h"
#include "mkdemo/demo_settings.h"
#include "mkdemo/demo_text.h"

namespace vx2::demo {
namespace {

namespace fs = std::filesystem;

// The path must stay relative: joined to the root with the filesystem slash operator, an absolute
// path would replace the root.
struct OutFile {
  std::string path;  // relative to the BBS directory, "/" separated
  std::string bytes;
};

// Refuses a directory that holds anything not written by the builder.
std::string CheckTarget(const fs::path& dir) {
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  // A missing directory may set ec as well, and that is no reason to stop.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    return "cannot examine " + dir.string() + ": " + ec.message();
  }
  if (!fs::exists(status)) return "";
  if (!fs::is_directory(status)) return dir.string() + " is not a directory";
  // On an error this returns false, as does the marker test below, so a directory that cannot be
  // read ends in the refusal unless its marker is found.
  if (fs::is_empty(dir, ec)) return "";
  if (fs::exists(dir / kMarkerFile, ec)) return "";
  return dir.string() + " is not empty and was not made by vx2mkdemo (no " +
         kMarkerFile + "); refusing to write into it";
}

std::string Join(const char* dir, const std::string& name) {
  return std::string(dir) + "/" + name;
}

std::vector<OutFile> DemoFiles(int64_t now) {
  Rng rng(kDemoSeed);
  DemoClock clock(now, rng);
  std::vector<OutFile> files;
  auto add = [&](std::string path, std::string bytes) {
    files.push_back({std::move(path), std::move(bytes)});
  };
  auto add_bytes = [&](std::string path, const fixture::Bytes& bytes) {
    add(std::move(path), fixture::ToString(bytes));
  };

  // Being first in the list, the marker is on disk before any other file, so a run that fails at a
  // later file leaves a directory the next run accepts.
  add(kMarkerFile,
      "Demo BBS written by vx2mkdemo. Run the viewer in this directory.\r\n");

  // Host configuration: paths are relative DOS paths, so the BBS works
  // wherever it is unpacked.
  fixture::ConfigDat config;
  config.password = "LANTERN";
  // These names must match the folders BuildDemoBbs creates.
  config.gfiles_dir = "GFILES\\";
  config.data_dir = "DATA\\";
  config.temp_dir = "TEMP\\";
  config.system_number = briq::kHost;
  add_bytes("CONFIG.DAT", config.Encode());
  add_bytes("CONFIG.OVR", fixture::ConfigOvr({"TEMP\\"}));
  add("BRIQ.INI", BriqIni());

  fixture::NetworkRecord briqnet;
  briqnet.type = 0;
  briqnet.name = "BRIQnet";
  briqnet.directory = "NET1\\";
  briqnet.node = briq::kHost;
  fixture::NetworkRecord fennmark;
  fennmark.type = 0;
  fennmark.name = "Fennmark";
  fennmark.directory = "NET2\\";
  fennmark.node = fenn::kHost;
  add_bytes(Join(kDataDir, "NETWORKS.DAT"),
            fixture::NetworksDat({briqnet, fennmark}));
  add(Join(kDataDir, "REGIONS.DAT"), RegionsDat());
  add(Join(kDataDir, "REGIONS/REGIONS.206"), Regions206());

  // Both lists draw on the same generator, so swapping these two lines would change the nodes.
  const std::vector<fixture::NodeRecord> briq_nodes = BriqnetNodes(rng);
  const std::vector<fixture::NodeRecord> fenn_nodes = FennmarkNodes(rng);
  add_bytes(Join(kNet1Dir, "BBSDATA.NET"), fixture::NodeList(briq_nodes));
  add_bytes(Join(kNet2Dir, "BBSDATA.NET"), fixture::NodeList(fenn_nodes));
  add(Join(kNet1Dir, "SUBS.LST"), BriqnetSubs());
  add(Join(kNet2Dir, "SUBS.LST"), FennmarkSubs());

  for (const DemoPacket& packet :
       BriqnetPackets(clock, NodeNumbers(briq_nodes))) {
    add_bytes(Join(kNet1Dir, packet.name), packet.bytes);
  }
  for (const DemoPacket& packet : DamagedPackets(clock, rng)) {
    add_bytes(Join(kNet1Dir, packet.name), packet.bytes);
  }
  for (const DemoPacket& packet :
       FennmarkPackets(clock, NodeNumbers(fenn_nodes))) {
    add_bytes(Join(kNet2Dir, packet.name), packet.bytes);
  }
  return files;
}

}  // namespace

DemoResult BuildDemoBbs(const std::string& dir, int64_t now) {
  DemoResult result;
  const fs::path root(dir);
  result.error = CheckTarget(root);
  if (!result.error.empty()) return result;

  std::error_code ec;
  // The empty entry stands for the root itself. Folders that already exist are no error, which
  // lets a demo be rebuilt in place.
  for (const char* sub :
       {"", kDataDir, "DATA/REGIONS", kNet1Dir, kNet2Dir, "GFILES", "TEMP"}) {
    fs::create_directories(root / sub, ec);
    if (ec) {
      result.error =
          "cannot create " + (root / sub).string() + ": " + ec.message();
      return result;
    }
  }
  for (const OutFile& file : DemoFiles(now)) {
    const std::string path = (root / file.path).string();
    if (!fixture::WriteFile(path, file.bytes)) {
      result.error = "cannot write " + path;
      return result;
    }
    // Counted only after a successful write, so on failure the result still tells how many files
    // were written.
    ++result.files;
  }
  result.ok = true;
  return result;
}

}  // namespace vx2::demo
