// One fuzz input as NETWORKS.DAT and the files of the directories it names:
// the network table read and the packets searched, measured and sorted,
// then the packet list shown and a packet chosen with the keys of the
// input. The first byte chooses display or console mode, an alternate path
// and whether the data directory holds a node list; then come NETWORKS.DAT
// (none when the part is empty), the files (one line each: a path below
// the BBS directory, a blank and a size), the alternate path and the keys.
// Returns false when the list holds an entry that is not a packet found
// (a network out of the table, a file too small, of another size or
// missing), the list is out of order, or the program ends other than in
// order.
#ifndef VX2_FUZZ_NETWORKS_FUZZ_ENTRY_H_
#define VX2_FUZZ_NETWORKS_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_access.h"
#include "fuzz_rig.h"
#include "packet/find_packs.h"
#include "packetview/select_packet.h"
#include "ui/exit.h"

namespace vx2 {

namespace networks_fuzz {

// Lines "PATH SIZE" become files of that many bytes below the directory;
// a path that would leave it, or a size above 200, is passed over.
inline void WriteFiles(const fuzz::Scratch& scratch, std::string_view list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(start, end - start);
    start = end + 1;
    const size_t blank = line.rfind(' ');
    if (blank == std::string_view::npos || blank == 0) continue;
    const std::string path(line.substr(0, blank));
    const std::string_view digits = line.substr(blank + 1);
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      continue;
    }
    const int bytes = std::stoi(std::string(digits));
    if (bytes > 200 || path[0] == '/' || path.find("..") != std::string::npos ||
        path.find('\0') != std::string::npos || path.back() == '/') {
      continue;
    }
    scratch.Write(path, std::string(static_cast<size_t>(bytes), 'P'));
  }
}

inline bool ListHoldsThePackets(App& app) {
  const auto& packs = app.lists.packs;
  for (size_t i = 1; i < packs.size(); ++i) {
    const PacketEntry& p = packs[i];
    if (p.net >= app.lists.nets.size() || p.size < 24) return false;
    const std::string path = PacketDir(app, static_cast<int>(i)) + p.file;
    if (FSize(app, path) != p.size) return false;
    if (i > 1) {
      // Sorted by network name, then by the name right-justified.
      const PacketEntry& q = packs[i - 1];
      auto key = [&](const PacketEntry& e) {
        std::string k = e.net > 0 ? app.lists.nets[e.net].name : "";
        k.resize(16, ' ');
        std::string name = e.file;
        if (name.size() < 12) name.insert(0, 12 - name.size(), ' ');
        return k + name;
      };
      if (key(p) < key(q)) return false;
    }
  }
  for (size_t n = 1; n < app.lists.nets.size(); ++n) {
    const std::string& dir = app.lists.nets[n].dir;
    // An empty directory stays the directory the program runs in.
    if (!dir.empty() && dir.back() != '/') return false;
  }
  return true;
}

}  // namespace networks_fuzz

inline bool NetworksFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::vector<std::string_view> parts = fuzz::Parts(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 4);
  fuzz::FuzzApp f;
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  const bool display = (choice & 1) != 0;
  app.scr.console_mode = !display;
  app.scr.main_on_display = false;
  app.host.data_dir = f.scratch.path() + "/DATA/";
  app.host.sys_num = 7;
  app.set.use_pull_down = (choice & 8) != 0;
  if (!parts[0].empty()) f.scratch.Write("DATA/NETWORKS.DAT", parts[0]);
  if ((choice & 4) != 0) {
    f.scratch.Write("DATA/BBSDATA.NET", std::string(68, '\0'));
  }
  networks_fuzz::WriteFiles(f.scratch, parts[1]);
  if ((choice & 2) != 0 && parts[2].find('\0') == std::string_view::npos) {
    app.start.alt_path = std::string(parts[2]);
  }
  app.lists.packs.assign(1, PacketEntry{0, "", -1});
  // The network directories are relative to the directory the program
  // runs in.
  fuzz::InDirectory here(f.scratch.path());
  try {
    const bool found = FindPacks(app, display);
    if (found != (app.lists.packs.size() > 1)) {
      return fuzz::Fail("the search result and the list disagree");
    }
    if (!networks_fuzz::ListHoldsThePackets(app)) {
      return fuzz::Fail("the list holds what is not a packet found");
    }
    if (found) {
      f.keys.SetScript(parts[3]);
      const int chosen = SelectPacket(app);
      if (chosen < 0 || static_cast<size_t>(chosen) >= app.lists.packs.size()) {
        return fuzz::Fail("the selection chose no entry of the list");
      }
      if (!networks_fuzz::ListHoldsThePackets(app)) {
        return fuzz::Fail("the list after the selection");
      }
    }
  } catch (const ProgramExit& e) {
    // No network, a NETWORKS.DAT that cannot be opened, or an empty list
    // at the selection end the program; so does leaving the selection.
    if (e.code != 0) return fuzz::Fail("the program ended with an error");
  }
  if (f.keys.breaks != 0) return fuzz::Fail("a view kept the keyboard");
  if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_NETWORKS_FUZZ_ENTRY_H_
