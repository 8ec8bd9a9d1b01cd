// One fuzz input as BBSDATA.NET, REGIONS.DAT and an extended region file:
// the node list loaded, every node looked up and its full record fetched
// with its region, the file replaced by another (the fetch then loads the
// list anew), and the node list and node detail views run with the keys
// of the input. The first byte chooses the region setting, the flag
// reading and the menus' setting; then come, between part breaks,
// BBSDATA.NET, REGIONS.DAT, the extended file (its first line the area
// code that names it), the keys and the node file that replaces the first
// (none when empty). Returns false when the list is not the file's nodes
// in order, a node is not found or fetched as itself, a node has no region
// text, or a view does not let go.
#ifndef VX2_FUZZ_NODES_FUZZ_ENTRY_H_
#define VX2_FUZZ_NODES_FUZZ_ENTRY_H_

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_rig.h"
#include "netdata/node_database.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "ui/exit.h"

namespace vx2 {

namespace nodes_fuzz {

// The area code the extended file is named after: its first line when that
// can be one, else 206; the rest of the part is the file.
inline std::pair<std::string, std::string_view> ExtFile(std::string_view part) {
  const size_t eol = part.find('\n');
  const std::string_view first = part.substr(0, eol);
  const bool code = !first.empty() && first.size() <= 3 &&
                    std::all_of(first.begin(), first.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c));
                    });
  if (!code || eol == std::string_view::npos) return {"206", part};
  return {std::string(first), part.substr(eol + 1)};
}

// The list holds exactly the file's records in ascending node order, and
// every node is found and fetched as itself.
inline bool ListMatchesFile(App& app, std::string_view file) {
  const NodeList& list = app.nodes;
  const int count = NodeRecordCount(static_cast<int64_t>(file.size()));
  if (count < 0 || list.Count() != count) return false;
  std::vector<uint16_t> from_file;
  for (int i = 0; i < count; ++i) {
    from_file.push_back(
        static_cast<uint16_t>(static_cast<uint8_t>(file[68 * i]) |
                              (static_cast<uint8_t>(file[68 * i + 1]) << 8)));
  }
  std::vector<uint16_t> in_list;
  for (int i = 1; i <= count; ++i) in_list.push_back(list.entries[i].node);
  std::sort(from_file.begin(), from_file.end());
  if (in_list != from_file) return false;
  if (FindNode(app, 0) != 0) return false;
  for (int i = 1; i <= std::min(count, 64); ++i) {
    const uint16_t node = list.entries[static_cast<size_t>(i)].node;
    if (node == 0) continue;
    const int at = FindNode(app, node);
    if (at < 1 || list.entries[static_cast<size_t>(at)].node != node) {
      return false;
    }
    NodeRecord rec;
    bool reloaded = false;
    if (!ReadNodeRecord(app, at, &rec, &reloaded) || rec.node != node) {
      return false;
    }
    if (NodeRegion(app, rec.Phone()).empty()) return false;
  }
  return true;
}

}  // namespace nodes_fuzz

inline bool NodesFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::vector<std::string_view> parts = fuzz::Parts(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 5);
  fuzz::FuzzApp f;
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.set.use_ext_regions = (choice & 1) != 0;
  app.set.use_new_flags = (choice & 2) != 0;
  app.set.use_pull_down = (choice & 4) != 0;
  app.set.sticky_list = (choice & 8) != 0;
  app.pkt.net_name = (choice & 16) != 0 ? "BRIQnet" : "";
  app.pkt.host_node = static_cast<uint32_t>(choice);
  f.scratch.Write("BBSDATA.NET", parts[0]);
  f.scratch.Write("REGIONS.DAT", parts[1]);
  const auto [code, ext] = nodes_fuzz::ExtFile(parts[2]);
  f.scratch.Write("REGIONS/REGIONS." + code, ext);
  const std::string dir = f.scratch.path() + "/";
  try {
    if (!ReadNet(app, dir)) {
      // Only a file that is no node list is refused.
      if (NodeRecordCount(static_cast<int64_t>(parts[0].size())) >= 0) {
        return fuzz::Fail("a node list was refused");
      }
      return true;
    }
    if (!nodes_fuzz::ListMatchesFile(app, parts[0])) {
      return fuzz::Fail("the node list is not the file's nodes");
    }
    if (app.nodes.Loaded()) {
      f.keys.SetScript(parts[3]);
      ListNet(app);
      f.keys.SetScript(parts[3]);
      ShowNode(app, app.nodes.entries[1].node, 0, false, -1,
               app.nodes.Count() > 1);
    }
    if (!parts[4].empty()) {
      f.scratch.Write("BBSDATA.NET", parts[4]);
      const bool other_count =
          NodeRecordCount(static_cast<int64_t>(parts[4].size())) !=
          app.nodes.Count();
      if (app.nodes.Loaded()) {
        NodeRecord rec;
        bool reloaded = false;
        const bool got = ReadNodeRecord(app, 1, &rec, &reloaded);
        if (got == other_count ||
            reloaded != (other_count && NodeRecordCount(static_cast<int64_t>(
                                            parts[4].size())) >= 0)) {
          return fuzz::Fail("a changed node file was not loaded anew");
        }
        if (reloaded && !nodes_fuzz::ListMatchesFile(app, parts[4])) {
          return fuzz::Fail("the node list loaded anew is not the file's");
        }
      }
    }
  } catch (const ProgramExit&) {
    return fuzz::Fail(f.keys.breaks > 0 ? "a view kept the keyboard"
                                        : "the program ended");
  }
  if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_NODES_FUZZ_ENTRY_H_
