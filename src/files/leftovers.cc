#include "files/leftovers.h"

#include <cctype>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "files/file_names.h"
#include "files/file_replacement.h"
#include "files/leftover_files.h"
#include "ui/app.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// Files of the program that an index file name could equal (the index of
// a packet "ERRLOG.OUT" is ERRLOG.VX2) when the temporary directory is the
// start directory: never leftovers.
bool OwnFixedFile(std::string name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (char& c : name) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name == "ERRLOG.VX2" || name == "BRIQ_INI.VX2";
}

// Completes the interrupted rewrites and deletes the temporary files that
// killed runs left in a directory; says what it completed.
void ClearDirectory(App& app, const std::string& dir) {
  for (const LeftoverFile& f : FindLeftovers(app.sys.fs, dir)) {
    JournalFound found = JournalFound::kNone;
    if (ClearLeftover(app.sys.fs, f, &found) != LeftoverDone::kCompleted) {
      continue;
    }
    const size_t slash = f.packet.rfind('/');
    const std::string name = f.packet.substr(slash + 1);
    ConsoleLine(app, JournalText(found, name));
    // The packet list shows the packet as it is now.
    for (size_t k = 1; k < app.lists.packs.size(); ++k) {
      PacketEntry& p = app.lists.packs[k];
      const std::string in = p.net < app.lists.nets.size() && p.net > 0
                                 ? app.lists.nets[p.net].dir
                                 : app.start.alt_path;
      if (in == dir && p.file == name) p.size = FSize(app, f.packet);
    }
  }
}

}  // namespace

void RemoveLeftovers(App& app) {
  if (!app.host.sharing) return;
  FileServices& fs = app.sys.fs;
  std::vector<std::string> dirs;
  for (size_t i = 1; i < app.lists.nets.size(); ++i) {
    dirs.push_back(app.lists.nets[i].dir);
  }
  if (!app.start.alt_path.empty()) dirs.push_back(app.start.alt_path);
  // And the start directory, where the settings file is written.
  dirs.push_back(app.start.start_dir + "/");
  for (const std::string& dir : dirs) ClearDirectory(app, dir);
  for (size_t k = 1; k < app.lists.packs.size(); ++k) {
    const std::string index = Index(app.host.temp_dir, app.lists.packs[k].file);
    if (!OwnFixedFile(index)) DeleteUnlessHeld(fs, index);
  }
}

}  // namespace vx2
