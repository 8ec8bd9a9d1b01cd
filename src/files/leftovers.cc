#include "files/leftovers.h"

#include <cctype>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "files/file_replacement.h"
#include "ui/app.h"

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

}  // namespace

void RemoveLeftovers(App& app) {
  if (!app.host.sharing) return;
  FileServices& fs = app.sys.fs;
  std::vector<std::string> dirs;
  for (size_t i = 1; i < app.lists.nets.size(); ++i) {
    dirs.push_back(app.lists.nets[i].dir);
  }
  if (!app.start.alt_path.empty()) dirs.push_back(app.start.alt_path);
  dirs.push_back(app.host.temp_dir);
  const std::string temp = TFName(app.start.instance);
  for (const std::string& dir : dirs) DeleteUnlessHeld(fs, dir + temp);
  for (size_t k = 1; k < app.lists.packs.size(); ++k) {
    const std::string index = Index(app.host.temp_dir, app.lists.packs[k].file);
    if (!OwnFixedFile(index)) DeleteUnlessHeld(fs, index);
  }
}

}  // namespace vx2
