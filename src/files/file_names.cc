/*
 * Builds file names from strings alone, touching no file.
 */
#include "files/file_names.h"

#include <cstdio>

namespace vx2 {

std::string Index(const std::string& dir, const std::string& packet) {
  return dir + packet.substr(0, packet.find('.')) + ".VX2";
}

std::string TFName(int instance) {
  // ext holds three digits and a NUL; 1000 becomes 1, giving 001.
  if (instance < 1 || instance > 999) instance = 1;
  char ext[4];
  std::snprintf(ext, sizeof ext, "%03d", instance);
  return std::string("_VX2_TMP.") + ext;
}

}  // namespace vx2
