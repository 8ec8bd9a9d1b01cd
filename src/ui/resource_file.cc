#include "ui/resource_file.h"

#include "startup/app.h"

namespace vx2 {

// The resource file is read with the screens; until then nothing is found.
void LoadATable(App&) {}
int32_t FindBlock(App&, const std::string&) { return 0; }
std::string GetGUI(App&, const std::string&) { return std::string(); }
void ShowGUI(App&, int, int, const std::string&) {}

}  // namespace vx2
