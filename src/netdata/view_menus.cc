/*
 * Gates PDKey behind three lookups (a name for the first menu, the index block, that menu's data
 * block), yielding ESC if one fails.
 */
#include "netdata/view_menus.h"

#include "ui/pull_down.h"
#include "ui/resource_file.h"

namespace vx2 {

std::string ViewMenus(App& app, int first, int last) {
  const std::string name = MenuName(first);
  if (name.empty() || FindBlock(app, "pdm_index") == 0 ||
      FindBlock(app, "pdm_data_" + name) == 0) {
    return std::string(1, '\x1b');
  }
  return PDKey(app, first, last);
}

}  // namespace vx2
