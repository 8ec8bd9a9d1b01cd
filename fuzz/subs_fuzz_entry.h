// One fuzz input as the subscription lists SUBS.LST, SUBS.A and SUBS.1 of a
// packet's directory: every line parsed, and the sub data view searched
// and run with the keys of the input for an item of sub-board traffic
// (with a small node list for its node views). The first byte chooses the
// item's main type, /LOMEM and the menus' setting; then come, between part
// breaks, the item (to node and from node, two bytes each, then its
// subtype), the three lists and the keys. Returns false when a parsed line
// gives an entry out of its columns, or the view does not let go.
#ifndef VX2_FUZZ_SUBS_FUZZ_ENTRY_H_
#define VX2_FUZZ_SUBS_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_rig.h"
#include "itemview/sub_viewer.h"
#include "netdata/node_database.h"
#include "platform/bytes.h"
#include "ui/exit.h"

namespace vx2 {

namespace subs_fuzz {

// Every line of a list gives an entry within its columns or none.
inline bool LinesParse(std::string_view list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = list.size();
    const std::string line(list.substr(start, end - start));
    start = end + 1;
    SubEntry e;
    if (!ParseSubLine(line, &e)) continue;
    if (e.host > 99999 || e.flags.size() > 5 || e.description.size() > 67) {
      return false;
    }
  }
  return true;
}

// Three nodes, the host among them, for the views the panel opens.
inline std::string SmallNodeList() {
  std::string file;
  for (uint16_t node : {1, 2, 3}) {
    std::string rec(68, '\0');
    rec[0] = static_cast<char>(node);
    rec.replace(2, 12, "206-555-0100");
    rec.replace(15, 8, "Node " + std::to_string(node) + "  ");
    rec[62] = static_cast<char>(node);  // hops
    rec[60] = 1;                        // next hop
    file += rec;
  }
  return file;
}

}  // namespace subs_fuzz

inline bool SubsFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::vector<std::string_view> parts = fuzz::Parts(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 5);
  static constexpr uint32_t kTypes[8] = {3, 26, 5, 16, 17, 18, 19, 2};
  fuzz::FuzzApp f;
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.start.lomem = (choice & 8) != 0;
  app.set.use_pull_down = (choice & 16) != 0;
  app.item.main_type = kTypes[choice & 7];
  const std::string_view item = parts[0];
  const auto* b = reinterpret_cast<const uint8_t*>(item.data());
  app.item.to_node = item.size() >= 2 ? GetU16(b) : 1;
  app.item.from_node = item.size() >= 4 ? GetU16(b + 2) : 1;
  std::string subtype(item.substr(std::min<size_t>(item.size(), 4), 8));
  app.item.subtype = subtype;
  app.pkt.host_node = 1;
  const char* const kNames[] = {"SUBS.LST", "SUBS.A", "SUBS.1"};
  for (size_t i = 0; i < 3; ++i) {
    if (!subs_fuzz::LinesParse(parts[1 + i])) {
      return fuzz::Fail("a line parsed out of its columns");
    }
    if (!parts[1 + i].empty()) f.scratch.Write(kNames[i], parts[1 + i]);
  }
  f.scratch.Write("BBSDATA.NET", subs_fuzz::SmallNodeList());
  return fuzz::RunViews(f, [&] {
    if (!app.start.lomem && !ReadNet(app, app.pkt.dir)) {
      return fuzz::Fail("the node list was not loaded");
    }
    int32_t shown = 0;
    f.keys.SetScript(parts[4]);
    ShowSub(app, subtype, shown);
    return true;
  });
}

}  // namespace vx2

#endif  // VX2_FUZZ_SUBS_FUZZ_ENTRY_H_
